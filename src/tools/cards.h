#pragma once
// kavessa-cards: checks, lists and writes the card catalogue from the command line.
//
//   kavessa-cards check [FILE]   every problem of the file, one per line with its line
//                                number; status 0 when there is none, 1 otherwise
//   kavessa-cards list [FILE]    one card per line: name, left, up, right, down, element,
//                                separated by tabs (an empty rank shows as "-")
//   kavessa-cards set FILE NAME LEFT UP RIGHT DOWN ELEMENT
//                                writes one card as the card editor does: the same checks,
//                                the same locked atomic write; LEFT..DOWN are "1".."9", "A"
//                                (or "a") or "" for none; ELEMENT is 0..8 or an element's
//                                name ("Fire" .. "Holy", "none")
//   kavessa-cards remove FILE NAME
//                                removes one card with the same lock and atomic write
//   kavessa-cards rename FILE OLD NEW
//                                renames one card: only its section line changes; NEW is
//                                checked as NAME is for set, and must be free
//
// Without FILE, check and list read the catalogue the program reads (CatalogueToRead). set,
// remove and rename always take FILE, so the tool never writes a file it was not named, and
// never under the install prefix on its own; a user's copy they make starts from the
// catalogue the program reads (StartingCopy). Text taken from the file is printed with its control
// characters escaped. Bad input or a refused write: one line on `err` naming the problem, nothing
// on `out`, status 2.

#include "catalogue/catalogue.h"
#include "catalogue/data_places.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

// Runs the tool with `args` (without the program name); returns the exit status.
int RunCards(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What `set FILE` starts a missing FILE from: for the user's copy (userDir/Cards.ini), the
// catalogue the program reads while there is none (CatalogueToRead), so that the copy keeps
// every card; nothing for any other file, or when there is nothing to start from.
std::filesystem::path StartingCopy(const std::filesystem::path& file, const DataPlaces& places);

// A catalogue fault in English, in one line; a fault of the card's name is put as one of the
// argument `nameArgument`.
std::string DescribeCatalogueError(const CatalogueError& error,
                                   std::string_view nameArgument = "NAME");
// A problem of the file in English, without its line number.
std::string DescribeCatalogueProblem(const CatalogueProblem& problem);

} // namespace kav
