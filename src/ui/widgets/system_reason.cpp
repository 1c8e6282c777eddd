/*
 * Turns an errno value into a translatable phrase through tr(), so the words follow the
 * translators installed for the interface; closely related codes such as EACCES and EPERM share
 * one phrase.
 */
#include "widgets/system_reason.h"

#include <cerrno>
#include <cstring>

namespace kav::ui {

QString SystemReason::Text(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return tr("отказано в доступе");
    case EROFS:
        return tr("файловая система доступна только для чтения");
    case ENOSPC:
        return tr("на диске нет места");
    case EDQUOT:
        return tr("превышена дисковая квота");
    case EFBIG:
        return tr("файл стал бы слишком большим");
    case ENOENT:
        return tr("нет такого файла или папки");
    case ENOTDIR:
        return tr("часть пути не является папкой");
    case EISDIR:
        return tr("по этому пути находится папка");
    case EIO:
        return tr("ошибка ввода-вывода");
    case ENAMETOOLONG:
        return tr("слишком длинный путь");
    case ELOOP:
        return tr("слишком много символических ссылок");
    case EMFILE:
    case ENFILE:
        return tr("открыто слишком много файлов");
    case EBUSY:
    case ETXTBSY:
        return tr("файл занят");
    case ENXIO:
    case ENODEV:
        return tr("нет такого устройства");
    case ENOMEM:
        return tr("не хватает памяти");
    // For an unlisted code the number comes first, then the system's message decoded from the
    // local 8-bit encoding; for example, code 22 gives 22 followed by strerror(22) in brackets.
    default:
        return tr("системная ошибка %1 (%2)")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

} // namespace kav::ui
