/*
 * Turns a GameFileError into the whole message a box shows when opening, pasting or saving a game
 * fails. OpenFailed sends a file that was never read to NotRead, which words the FileCause of what
 * stands at the path. Any other fault goes to Problem, which words what the text broke, with the
 * field in `where` and the value in `detail`. SaveFailed always goes through NotWritten. Where the
 * cause is Other, both fall back to SystemText.
 */
#include "table/game_file_messages.h"

#include "widgets/system_reason.h"
#include "widgets/ui_style.h"

#include <QDir>

namespace kav {

using ui::FromUtf8;

namespace {

// The system's reason in the interface's words when the system gave its number; its own
// words otherwise.
QString SystemText(const GameFileError& error) {
    // A nonzero system error number wins; the error's own detail, read as UTF-8, is used only when
    // the number is zero.
    return error.error ? ui::SystemReason::Text(error.error) : FromUtf8(error.detail);
}

} // namespace

QString GameFileMessages::OpenFailed(const QString& file, const GameFileError& error) {
    // An error that converts to false gives an empty string instead of a message.
    if (!error)
        return {};
    // The path is shown with the platform's own separators, as the desktop writes it.
    const QString path = QDir::toNativeSeparators(file);
    // A file that could not be read is named by what stands at its place; only one that was
    // read is judged as a saved game.
    if (error.fault == GameFileFault::CannotOpen || error.fault == GameFileFault::TooLarge)
        return tr("Файл\n%1\nне открыт: %2\n\nИгра не изменилась.").arg(path, NotRead(error));
    // Every other fault is worded by Problem as a file's text, with clipboard false.
    return tr("Файл\n%1\nне открыт: это не сохранённая партия.\n\n%2\n\nИгра не "
              "изменилась.")
        .arg(path, Problem(error, false));
}

QString GameFileMessages::NotRead(const GameFileError& error) {
    // TooLarge carries the byte limit in `detail` and no system cause, so it is answered before
    // the cause is looked at.
    if (error.fault == GameFileFault::TooLarge)
        return tr("он больше %1 байт, а партия намного меньше.").arg(FromUtf8(error.detail));
    // For reading, a missing file and a link that leads nowhere get the same words; NotWritten
    // tells them apart.
    switch (error.cause) {
    case FileCause::Missing:
    case FileCause::DanglingLink:
        return tr("такого файла нет.");
    case FileCause::Folder:
        return tr("это папка, а не файл.");
    case FileCause::Fifo:
        return tr("это именованный канал (fifo), а не файл.");
    case FileCause::Device:
        return tr("это устройство, а не файл.");
    case FileCause::NotRegular:
        return tr("это не обычный файл.");
    case FileCause::LinkLoop:
        return tr("ссылки на него замкнуты в кольцо.");
    case FileCause::NoPermission:
        return tr("нет прав на чтение файла или папки, где он лежит.");
    case FileCause::Other:
        break;
    }
    // Other falls out of the switch to the system's own reason.
    return tr("система не дала его прочитать: %1.").arg(SystemText(error));
}

QString GameFileMessages::PasteFailed(const GameFileError& error) {
    if (!error)
        return {};
    return tr("Текст из буфера обмена не вставлен: это не сохранённая партия.\n\n%1\n\nИгра "
              "не изменилась.")
        .arg(Problem(error, true));
}

// `bytes` and `limit` have different types, so two chained arg calls fill them, each into the
// lowest-numbered placeholder still left.
QString GameFileMessages::ClipboardTooLarge(qsizetype bytes, std::size_t limit) {
    return tr("Текст из буфера обмена не вставлен: в буфере %1 байт, а сохранённая партия не "
              "больше %2 байт.\n\nИгра не изменилась.")
        .arg(bytes)
        .arg(limit);
}

QString GameFileMessages::ClipboardNotText() {
    return tr("Содержимое буфера обмена не вставлено: в нём не текст, а двоичные данные (или "
              "текст не в кодировке UTF-8).\n\nИгра не изменилась.");
}

QString GameFileMessages::ClipboardEmpty() {
    return tr("Вставлять нечего: в буфере обмена нет текста.\n\nИгра не изменилась.");
}

// `where` names the field at fault; `detail` holds the offending value, a type name, a size limit
// or the parser's message, depending on the fault.
QString GameFileMessages::Problem(const GameFileError& error, bool clipboard) {
    const QString where = FromUtf8(error.where);
    const QString detail = FromUtf8(error.detail);
    // The parser's type names become the interface's words; any name not listed is worded as an
    // object.
    auto typeName = [](const QString& type) {
        if (type == "string")
            return tr("текст");
        if (type == "whole number")
            return tr("целое число");
        if (type == "list")
            return tr("список");
        return tr("объект");
    };
    QString problem;
    switch (error.fault) {
    case GameFileFault::None:
        // No fault gives no sentence at all.
        return {};
    case GameFileFault::CannotOpen:
    // CannotWrite gets the reading sentence here as well, since Problem is reached only from
    // OpenFailed and PasteFailed.
    case GameFileFault::CannotWrite:
        problem = tr("Файл не прочитан: %1.").arg(SystemText(error));
        break;
    case GameFileFault::TooLarge:
        // Only the subject changes with `clipboard`: pasted text or a file.
        problem = clipboard ? tr("Текст больше %1 байт; партия намного меньше.").arg(detail)
                            : tr("Файл больше %1 байт; партия намного меньше.").arg(detail);
        break;
    case GameFileFault::NotJson:
        problem = tr("Это не текст JSON: %1.").arg(detail);
        break;
    case GameFileFault::WrongType:
        // An empty `where` means the top level itself is of the wrong type; otherwise `detail` is
        // the expected type's name, worded by typeName.
        problem = where.isEmpty()
                      ? (clipboard ? tr("Текст должен быть объектом JSON.")
                                   : tr("В файле должен быть объект JSON."))
                      : tr("Поле %1 должно быть таким: %2.").arg(where, typeName(detail));
        break;
    case GameFileFault::UnknownField:
        problem = tr("Неизвестное поле %1.").arg(where);
        break;
    case GameFileFault::DuplicateField:
        problem = tr("Поле %1 указано дважды.").arg(where);
        break;
    case GameFileFault::Missing:
        problem = tr("Нет поля %1.").arg(where);
        break;
    case GameFileFault::NotWholeNumber:
    case GameFileFault::NumberTooLarge:
    case GameFileFault::BadValue:
        // Only a list of the wrong length is a bad value at "hands" itself; a number
        // there is too large to read.
        problem = error.fault == GameFileFault::BadValue && where == "hands"
                      ? tr("В поле hands должно быть 10 карт, а их %1.").arg(detail)
                      : tr("Недопустимое значение %1 в поле %2.").arg(detail, where);
        break;
    case GameFileFault::BadMove: {
        QString why;
        switch (error.refusal) {
        case PlayRefusal::BadSlot:
            why = tr("нет такой карты в руках (номера 1-10)");
            break;
        case PlayRefusal::BadSquare:
            why = tr("нет такой клетки (коды 11-33)");
            break;
        case PlayRefusal::SquareOccupied:
            why = tr("клетка уже занята");
            break;
        case PlayRefusal::SlotPlayed:
            why = tr("карта уже сыграна");
            break;
        case PlayRefusal::SlotEmpty:
            why = tr("в этом месте руки нет карты");
            break;
        // Every refusal not listed above is worded as the field being already full.
        default:
            why = tr("поле уже заполнено");
            break;
        }
        problem = tr("Ход %1 сделать нельзя: %2.").arg(where, why);
        break;
    }
    case GameFileFault::ImpossibleSetup: {
        QString why;
        switch (error.setupFault) {
        case SetupFault::BadSlot:
            why = tr("нет такого места в руках (номера 1-10)");
            break;
        case SetupFault::NotDealt:
            why = tr("карты %1 нет в руках: на поле больше карт, чем было роздано").arg(detail);
            break;
        case SetupFault::OnFieldTwice:
            why = tr("эта карта лежит и на клетке %1").arg(detail);
            break;
        case SetupFault::BadOwner:
            why = tr("владелец — ни одна из сторон");
            break;
        // Every setup fault not listed above is worded as a square that does not exist.
        default:
            why = tr("нет такой клетки (коды 11-33)");
            break;
        }
        problem = tr("Такой позиции не бывает: %1 — %2.").arg(where, why);
        break;
    }
    }
    return problem;
}

QString GameFileMessages::SaveFailed(const QString& file, const GameFileError& error) {
    // The native path, then NotWritten's sentence after a blank line.
    return tr("Партия не сохранена в файл\n%1\n\n%2")
        .arg(QDir::toNativeSeparators(file), NotWritten(error));
}

QString GameFileMessages::NotWritten(const GameFileError& error) {
    switch (error.cause) {
    // For writing, Missing is worded as an absent folder, and a dangling link gets a sentence of
    // its own.
    case FileCause::Missing:
        return tr("Папки, в которую он записывается, нет.");
    case FileCause::Folder:
        return tr("Это папка, а не файл.");
    case FileCause::Fifo:
        return tr("Это именованный канал (fifo), а не файл.");
    case FileCause::Device:
        return tr("Это устройство, а не файл.");
    case FileCause::NotRegular:
        return tr("Это не обычный файл.");
    case FileCause::DanglingLink:
        return tr("Это ссылка, которая никуда не ведёт.");
    case FileCause::LinkLoop:
        return tr("Ссылки на него замкнуты в кольцо.");
    case FileCause::NoPermission:
        return tr("Нет прав на запись в этот файл или в папку, где он лежит.");
    case FileCause::Other:
        break;
    }
    return tr("Система не дала его записать: %1.").arg(SystemText(error));
}

} // namespace kav
