#pragma once
// What went wrong with a catalogue read or write.

#include "catalogue/file_replace.h"

#include <string>
#include <string_view>

namespace kav {

// What went wrong with a catalogue read or write. The core names the fault and its details;
// the windows and the command-line tools put it into words.
enum class CatalogueFault {
    None,
    // The card to write, remove or rename (nothing was written).
    NoSuchCard,      // the catalogue holds no card `card`
    NameTaken,       // a card named `other` is there already (the new name of a rename)
    EmptyName,       // the name is empty
    NameBracket,     // the name holds '[' or ']'
    NameNotUtf8,     // the name is not well-formed UTF-8
    NameControl,     // the name holds a line break, a tab or another control character
    NameOuterSpace,  // the name starts or ends with a space
    NameClash,       // another card (`other`) shares the name's first 14 characters
    BadKey,          // `key` cannot be a key name
    ValueNotUtf8,    // the value of `key` is not well-formed UTF-8
    ValueControl,    // the value of `key` holds a control character
    ValueOuterSpace, // the value of `key` starts or ends with a space
    // The file (nothing was written).
    NotRegularFile,   // the path names a folder, a device, a pipe or a dangling link
    ReadOnly,         // the file is marked read-only
    ReadFailed,       // reading failed with `error` (an errno value)
    TooLarge,         // the file is, or would grow, IniText::kMaxBytes or more
    WriteFailed,      // writing failed with `error` (an errno value)
    Busy,             // another writer held the lock for too long
    DuplicateSection, // the card has a second section, at `line`
    DuplicateKey,     // the card's section gives `key` a second time, at `line`
};

struct CatalogueError {
    CatalogueFault fault = CatalogueFault::None;
    int error = 0;        // errno value, for ReadFailed and WriteFailed
    std::string path;     // the catalogue file
    std::string card;     // the card being written
    std::string key;      // the key concerned
    std::string other;    // the card it clashes with
    int line = 0;         // 1-based line number in the file, 0 when none
    std::string lineText; // that line as the file holds it (Excerpt: at most its start)

    bool ok() const { return fault == CatalogueFault::None; }
    explicit operator bool() const { return !ok(); } // true when something went wrong
};

// A file fault as the catalogue reports it, about `card`.
CatalogueError CatalogueErrorFrom(const FileError& error, std::string_view card = {});

} // namespace kav
