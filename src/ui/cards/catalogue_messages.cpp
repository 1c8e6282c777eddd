/*
 * Turns the catalogue's error and problem records into the Russian sentences the windows show.
 * Text picks one message per fault, filling in the file path, the card and key names and, for
 * duplicates, the offending line and its number. Problem wraps one reader finding as "line N
 * «text»: what". Reason turns an errno into words and is used by the read and write failures. Card
 * and key names go through Short before they are quoted, while paths and line texts are quoted
 * whole.
 */
#include "cards/catalogue_messages.h"

#include "catalogue/ini_text.h"
#include "model/printable.h"
#include "widgets/system_reason.h"

#include <cerrno>

namespace kav {

namespace {

// The explicit length lets the conversion stop at the string's size instead of at a terminating
// zero.
QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A name or key from the file as a message quotes it: its start when it is long.
QString Short(const std::string& text) {
    return Utf8(Excerpt(text));
}

} // namespace

// ENOENT gets its own wording here; every other errno value is worded by the shared system-reason
// helper.
QString CatalogueMessages::Reason(int error) {
    // Only a write meets a missing path: the file's folder is gone.
    if (error == ENOENT)
        return tr("папка не существует");
    return ui::SystemReason::Text(error);
}

// The path, card and key are converted once, up front, so each case uses whichever it needs. Only
// the card and key are shortened. A fault that carries no card or key gets empty strings, which
// its message never quotes.
QString CatalogueMessages::Text(const CatalogueError& e) {
    const QString path = Utf8(e.path);
    const QString card = Short(e.card);
    const QString key = Short(e.key);
    switch (e.fault) {
    // No fault yields an empty string, so a caller can test the result with isEmpty.
    case CatalogueFault::None:
        return {};
    case CatalogueFault::NoSuchCard:
        return tr("В каталоге карт нет карты «%1»: возможно, её уже удалили или переименовали.")
            .arg(card);
    case CatalogueFault::NameTaken:
        return tr("Карта «%1» уже есть в каталоге карт. Выберите другое имя.").arg(card);
    case CatalogueFault::EmptyName:
        return tr("Имя карты не может быть пустым.");
    case CatalogueFault::NameBracket:
        return tr("Имя карты не может содержать квадратные скобки «[» и «]».");
    case CatalogueFault::NameNotUtf8:
        return tr("Имя карты должно быть текстом в кодировке UTF-8.");
    case CatalogueFault::NameControl:
        return tr("Имя карты не может содержать переводы строк, табуляцию и другие управляющие "
                  "символы.");
    case CatalogueFault::NameOuterSpace:
        return tr("Имя карты не может начинаться или заканчиваться пробелом.");
    case CatalogueFault::NameClash:
        return tr("Имя карты «%1» совпадает в первых 14 символах с картой «%2», а в руке от "
                  "имени остаются только 14 символов. Выберите другое имя.")
            .arg(card, Short(e.other));
    case CatalogueFault::BadKey:
        return tr("Недопустимое имя ключа «%1» в каталоге карт.").arg(key);
    case CatalogueFault::ValueNotUtf8:
        return tr("Значение ключа «%1» должно быть текстом в кодировке UTF-8.").arg(key);
    case CatalogueFault::ValueControl:
        return tr("Значение ключа «%1» не может содержать переводы строк и другие управляющие "
                  "символы.")
            .arg(key);
    case CatalogueFault::ValueOuterSpace:
        return tr("Значение ключа «%1» не может начинаться или заканчиваться пробелом.").arg(key);
    case CatalogueFault::NotRegularFile:
        return tr("Каталог карт «%1» не является обычным файлом (это папка, устройство, канал "
                  "или ссылка в никуда); с ним ничего не сделано.")
            .arg(path);
    case CatalogueFault::ReadOnly:
        return tr("Не удалось записать каталог карт «%1»: файл доступен только для чтения.")
            .arg(path);
    case CatalogueFault::ReadFailed:
        return tr("Не удалось прочитать каталог карт «%1»: %2; запись отменена, чтобы не "
                  "потерять его содержимое.")
            .arg(path, Reason(e.error));
    // An empty card marks a read, which gets the "not read" wording; a named card marks a write
    // that would grow the file past the limit. The limit is shown in whole MiB: a limit of 8 << 20
    // bytes prints 8, and any remainder below 1 MiB is dropped.
    case CatalogueFault::TooLarge: // a write names its card; a read does not
        return (e.card.empty() ? tr("Каталог карт «%1» больше %2 МБ, а каталоги карт намного "
                                    "меньше; он не прочитан.")
                               : tr("Каталог карт «%1» стал бы больше %2 МБ, а каталоги карт "
                                    "намного меньше; запись отменена."))
            .arg(path)
            .arg(IniText::kMaxBytes >> 20);
    case CatalogueFault::WriteFailed:
        return tr("Не удалось записать каталог карт «%1»: %2.").arg(path, Reason(e.error));
    case CatalogueFault::Busy:
        return tr("Каталог карт «%1» слишком долго занят другой программой; попробуйте ещё раз.")
            .arg(path);
    case CatalogueFault::DuplicateSection:
        return tr("Карта «%1» записана в каталоге «%2» дважды, второй раз в строке %3: «%4». "
                  "Исправьте файл вручную; запись отменена, чтобы ничего не потерять.")
            .arg(card, path)
            .arg(e.line)
            .arg(Utf8(e.lineText));
    case CatalogueFault::DuplicateKey:
        return tr("Ключ «%1» карты «%2» повторяется в каталоге «%3», строка %4: «%5». Исправьте "
                  "файл вручную; запись отменена, чтобы ничего не потерять.")
            .arg(key, card, path)
            .arg(e.line)
            .arg(Utf8(e.lineText));
    }
    // Reached only for a fault value outside the listed cases, which gives the same empty string
    // as None.
    return {};
}

QString CatalogueMessages::Problem(const CatalogueProblem& p) {
    using Kind = CatalogueProblem::Kind;
    QString what;
    switch (p.kind) {
    case Kind::UnreadableLine:
        what = tr("строка не читается: это не раздел, не ключ, не комментарий и не пустая строка");
        break;
    case Kind::KeyOutsideCard:
        what = tr("ключ «%1» стоит до первой карты").arg(Short(p.key));
        break;
    case Kind::BadSection:
        what = tr("строка раздела без закрывающей «]» или с именем, какого у карты быть не может");
        break;
    case Kind::DuplicateSection:
        what = tr("карта «%1» записана второй раз (читается первая запись)").arg(Short(p.card));
        break;
    case Kind::DuplicateKey:
        what = tr("ключ «%1» повторяется (читается первое значение)").arg(Short(p.key));
        break;
    case Kind::BadRank:
        // The rank's text comes in p.key and is quoted whole, not through Short.
        what = tr("ранг %1 не от 1 до 9, не A и не пустой; карту нельзя взять в руку")
                   .arg(Utf8(p.key));
        break;
    case Kind::BadElement:
        what = tr("элемент не целое число от 0 до 8");
        break;
    case Kind::NameClash:
        what = tr("первые 14 символов имени совпадают с картой «%1»").arg(Short(p.other));
        break;
    }
    // The line number fills %1 first, then %2 and %3 are filled together in one pass, so a '%'
    // inside the quoted line text is never taken for a placeholder.
    return tr("Строка %1 «%2»: %3.").arg(p.line).arg(Utf8(p.lineText), what);
}

} // namespace kav
