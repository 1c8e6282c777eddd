/*
 * Turns the table's user commands into changes of the session. NewGame reads the catalogue only
 * when dealing and returns it together with the deal's report. Report then gathers any trouble
 * into one warning box. PickFace and ChooseElement run the attached pickers for a hand slot or a
 * square. Either picker may be null: choosing with it then does nothing, and a new game without
 * the element picker offers kElementCount elements. Every box and picker runs through the dialog
 * runner from Settings. `leftOutCardsNamed_` lives across calls and limits the list of left-out
 * cards to one showing after a successful deal.
 */
#include "table/deal_commands.h"

#include "cards/card_picker_window.h"
#include "cards/catalogue_messages.h"
#include "cards/element_picker_window.h"
#include "catalogue/data_places.h"
#include "table/table_view.h"
#include "widgets/ui_style.h"

#include <QCursor>
#include <QDir>
#include <QGroupBox>
#include <QMessageBox>

#include <chrono>

namespace kav {

using ui::FromUtf8;

namespace {

// The catalogue's path as the user's desktop writes paths.
QString Shown(const std::filesystem::path& catalogue) {
    return QDir::toNativeSeparators(FromUtf8(catalogue.string()));
}

QString NotFound(const std::filesystem::path& catalogue) {
    return DealCommands::tr("Не найден каталог карт Cards.ini. Искали здесь:\n%1")
        .arg(Shown(catalogue));
}

} // namespace

DealCommands::DealCommands(QWidget* window, GameSession& session, TableView& view,
                           Settings settings)
    : QObject(window), window_(window), session_(session), view_(view),
      settings_(std::move(settings)) {}

void DealCommands::SetPickers(CardPickerWindow* cardPicker, ElementPickerWindow* elementPicker) {
    cardPicker_ = cardPicker;
    elementPicker_ = elementPicker;
}

std::optional<DealReport> DealCommands::NewGame(bool deal) {
    // Without a fixed seed, the clock's tick count since the epoch is cut to its low 32 bits.
    const std::uint32_t seed = settings_.seed.value_or(
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::optional<Catalogue> catalogue;
    // Without a deal, no catalogue is read, the session gets null, and nullopt is returned,
    // leaving nothing to report.
    if (deal)
        catalogue.emplace(CatalogueForReading(settings_.catalogue));
    const int elementChoices = elementPicker_ ? elementPicker_->ElementCount() : kElementCount;
    GameSession::DealReport report =
        session_.NewGame(catalogue ? &*catalogue : nullptr, seed,
                         deal && session_.Rules().elemental, elementChoices);
    if (!catalogue)
        return std::nullopt;
    return DealReport{std::move(*catalogue), std::move(report)};
}

// A deal that found nothing to deal says why and where the catalogue was looked for; cards
// left out for their ranks or element are named once a run.
void DealCommands::Report(const DealReport& deal) {
    const Catalogue& catalogue = deal.catalogue;
    const GameSession::DealReport& report = deal.report;
    const QString path = Shown(catalogue.Path());
    QStringList lines;
    if (!report.dealt) {
        // The reasons are tried in order: the catalogue could not be read, it was not found, it
        // holds no card, or it holds only unplayable ones.
        if (!catalogue.ReadError().ok())
            lines << CatalogueMessages::Text(catalogue.ReadError());
        else if (!catalogue.Found())
            lines << NotFound(catalogue.Path());
        else if (report.leftOut.empty())
            lines << tr("В каталоге карт нет ни одной карты:\n%1").arg(path);
        else
            lines << tr("В каталоге карт нет ни одной карты, которой можно играть:\n%1").arg(path);
    }
    // After a failed deal the left-out list is always named. After a successful one it is named
    // only the first time in a run. For example, two successful deals that each leave cards out
    // show the list once.
    if (!report.leftOut.empty() && (!report.dealt || !leftOutCardsNamed_)) {
        leftOutCardsNamed_ = true;
        QStringList names;
        for (const std::string& name : report.leftOut)
            names << FromUtf8(name);
        constexpr qsizetype kShown = 10;
        // At most ten names are listed. With 14 left out, ten are named followed by " и ещё 4".
        QString list = QStringList(names.mid(0, kShown)).join(", ");
        if (names.size() > kShown)
            list += tr(" и ещё %1").arg(names.size() - kShown);
        lines << tr("Карты с недопустимыми рангами или неизвестной стихией (ранг — цифра от 1 "
                    "до 9 или A, стихия — число от 0 до 8) не раздаются: %1. Исправьте их в "
                    "редакторе карт.")
                     .arg(list);
    }
    // A deal with nothing to say shows no box at all.
    if (lines.isEmpty())
        return;
    if (!report.dealt)
        lines << tr("Карты не розданы.");
    QMessageBox box(QMessageBox::Warning, tr("Новая игра"), lines.join("\n\n"), QMessageBox::Ok,
                    window_);
    // The object name tells the two boxes apart: cards left out of a deal that happened, or
    // nothing dealt.
    box.setObjectName(report.dealt ? "mCardsLeftOut" : "mNothingToDeal");
    ui::RunDialog(settings_.runDialog, box);
}

void DealCommands::ChooseCard(int slot) {
    if (const std::optional<CardFace> face = PickFace(slot))
        session_.SetHandCard(slot, *face);
}

std::optional<CardFace> DealCommands::PickFace(int slot) {
    QGroupBox* card = view_.CardBox(slot);
    // Nothing is picked without a picker, for a missing or disabled slot box, or for a card
    // already laid on the field.
    if (!cardPicker_ || !card || !card->isEnabled() || session_.Records().Slot(slot).laid)
        return std::nullopt;
    const std::filesystem::path file = CatalogueForReading(settings_.catalogue);
    // Whether the file can be read at all, with the system's reason when it cannot (a file
    // behind a folder that may not be searched is not a missing one); the picker reads the
    // catalogue itself.
    {
        const Catalogue catalogue(file);
        const CatalogueError& error = catalogue.ReadError();
        QString text;
        // A failed read names the file and the system's reason. Other faults use the catalogue's
        // own message, and with no fault a missing file gets the not-found text.
        if (error.fault == CatalogueFault::ReadFailed)
            text = tr("Не удалось прочитать каталог карт:\n%1\n%2.")
                       .arg(Shown(file), CatalogueMessages::Reason(error.error));
        else if (!error.ok())
            text = CatalogueMessages::Text(error);
        else if (!catalogue.Found())
            text = NotFound(file);
        if (!text.isEmpty()) {
            QMessageBox box(QMessageBox::Warning, tr("Выбор карты"), text, QMessageBox::Ok,
                            window_);
            // With no read error, the only way to reach this box is a catalogue that was not
            // found.
            box.setObjectName(error.ok() ? "mNoCatalogue" : "mCatalogueNotRead");
            ui::RunDialog(settings_.runDialog, box);
            return std::nullopt;
        }
    }
    // Slots 1..10 map to places 1..5 within each hand. For example, slot 7 gives (6 % 5) + 1 = 2.
    const int place = (slot - 1) % 5 + 1;
    cardPicker_->SetPlace(SlotOwner(slot) == kOpponent ? tr("противник, место %1").arg(place)
                                                       : tr("игрок, место %1").arg(place));
    // The picker opens at the mouse pointer with the slot's current card preselected.
    ui::MoveOnScreen(cardPicker_, QCursor::pos());
    cardPicker_->SetOpeningCard(FromUtf8(session_.Face(slot).name));
    if (ui::RunDialog(settings_.runDialog, *cardPicker_) != QDialog::Accepted)
        return std::nullopt;
    const QString name = cardPicker_->ChosenName();
    // An accepted picker with no name chosen leaves the slot as it is.
    if (name.isEmpty())
        return std::nullopt;
    // The file is read again: it is the catalogue as it stands now that fills the slot, and
    // only with a card a hand may hold.
    CardEntry entry = Catalogue(file).ReadEntry(name.toStdString());
    // The entry carries the name exactly as the picker gave it, whatever ReadEntry filled in.
    entry.name = name.toStdString();
    if (!entry.Playable())
        return std::nullopt;
    return FaceOfEntry(entry);
}

void DealCommands::ChooseElement(int square) {
    QGroupBox* box = view_.Square(square);
    if (!elementPicker_ || !box || !box->isEnabled())
        return;
    const Cell& cell = session_.Records().board.cells[SquareX(square)][SquareY(square)];
    // A square already holding a laid card keeps its element.
    if (cell.card.laid)
        return;
    elementPicker_->SetOpeningElement(ElementNumber(cell.fieldElement.view()));
    elementPicker_->SetPlace(tr("клетка %1").arg(square));
    ui::MoveOnScreen(elementPicker_, QCursor::pos());
    if (ui::RunDialog(settings_.runDialog, *elementPicker_) !=
        QDialog::Accepted) // Escape or closed: the square keeps its own
        return;
    session_.SetSquareElement(square, ElementCodeOf(elementPicker_->ChosenElement()));
}

} // namespace kav
