<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>CatalogueMessages</name>
    <message>
        <source>папка не существует</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>Имя карты не может быть пустым.</source>
        <translation>A card name cannot be empty.</translation>
    </message>
    <message>
        <source>Имя карты не может содержать квадратные скобки «[» и «]».</source>
        <translation>A card name cannot contain the square brackets “[” and “]”.</translation>
    </message>
    <message>
        <source>Имя карты должно быть текстом в кодировке UTF-8.</source>
        <translation>A card name must be UTF-8 text.</translation>
    </message>
    <message>
        <source>Имя карты не может содержать переводы строк, табуляцию и другие управляющие символы.</source>
        <translation>A card name cannot contain line breaks, tabs or other control characters.</translation>
    </message>
    <message>
        <source>Имя карты не может начинаться или заканчиваться пробелом.</source>
        <translation>A card name cannot begin or end with a space.</translation>
    </message>
    <message>
        <source>Имя карты «%1» совпадает в первых 14 символах с картой «%2», а в руке от имени остаются только 14 символов. Выберите другое имя.</source>
        <translation>The card name “%1” has the same first 14 characters as the card “%2”, and a hand keeps only the first 14 characters of a name. Choose another name.</translation>
    </message>
    <message>
        <source>Недопустимое имя ключа «%1» в каталоге карт.</source>
        <translation>Invalid key name “%1” in the card catalogue.</translation>
    </message>
    <message>
        <source>Значение ключа «%1» должно быть текстом в кодировке UTF-8.</source>
        <translation>The value of the key “%1” must be UTF-8 text.</translation>
    </message>
    <message>
        <source>Значение ключа «%1» не может содержать переводы строк и другие управляющие символы.</source>
        <translation>The value of the key “%1” cannot contain line breaks or other control characters.</translation>
    </message>
    <message>
        <source>Значение ключа «%1» не может начинаться или заканчиваться пробелом.</source>
        <translation>The value of the key “%1” cannot begin or end with a space.</translation>
    </message>
    <message>
        <source>Каталог карт «%1» не является обычным файлом (это папка, устройство, канал или ссылка в никуда); с ним ничего не сделано.</source>
        <translation>The card catalogue “%1” is not a regular file (it is a folder, a device, a pipe or a dangling link); nothing was done to it.</translation>
    </message>
    <message>
        <source>Не удалось записать каталог карт «%1»: файл доступен только для чтения.</source>
        <translation>Could not write the card catalogue “%1”: the file is read-only.</translation>
    </message>
    <message>
        <source>Не удалось прочитать каталог карт «%1»: %2; запись отменена, чтобы не потерять его содержимое.</source>
        <translation>Could not read the card catalogue “%1”: %2; the write was cancelled so as not to lose its contents.</translation>
    </message>
    <message>
        <source>Не удалось записать каталог карт «%1»: %2.</source>
        <translation>Could not write the card catalogue “%1”: %2.</translation>
    </message>
    <message>
        <source>Каталог карт «%1» слишком долго занят другой программой; попробуйте ещё раз.</source>
        <translation>The card catalogue “%1” has been busy in another program for too long; please try again.</translation>
    </message>
    <message>
        <source>Карта «%1» записана в каталоге «%2» дважды, второй раз в строке %3: «%4». Исправьте файл вручную; запись отменена, чтобы ничего не потерять.</source>
        <translation>The card “%1” appears twice in the catalogue “%2”, the second time on line %3: “%4”. Correct the file by hand; the write was cancelled so that nothing is lost.</translation>
    </message>
    <message>
        <source>Ключ «%1» карты «%2» повторяется в каталоге «%3», строка %4: «%5». Исправьте файл вручную; запись отменена, чтобы ничего не потерять.</source>
        <translation>The key “%1” of the card “%2” is repeated in the catalogue “%3”, line %4: “%5”. Correct the file by hand; the write was cancelled so that nothing is lost.</translation>
    </message>
    <message>
        <source>В каталоге карт нет карты «%1»: возможно, её уже удалили или переименовали.</source>
        <translation>The card catalogue has no card “%1”: it may have been deleted or renamed already.</translation>
    </message>
    <message>
        <source>Карта «%1» уже есть в каталоге карт. Выберите другое имя.</source>
        <translation>The card catalogue already has a card “%1”. Choose another name.</translation>
    </message>
    <message>
        <source>строка не читается: это не раздел, не ключ, не комментарий и не пустая строка</source>
        <translation>the line cannot be read: it is not a section, a key, a comment or a blank line</translation>
    </message>
    <message>
        <source>ключ «%1» стоит до первой карты</source>
        <translation>the key “%1” comes before the first card</translation>
    </message>
    <message>
        <source>строка раздела без закрывающей «]» или с именем, какого у карты быть не может</source>
        <translation>a section line without its closing “]” or with a name no card can have</translation>
    </message>
    <message>
        <source>карта «%1» записана второй раз (читается первая запись)</source>
        <translation>the card “%1” is written a second time (the first one is read)</translation>
    </message>
    <message>
        <source>ключ «%1» повторяется (читается первое значение)</source>
        <translation>the key “%1” is repeated (the first value is read)</translation>
    </message>
    <message>
        <source>ранг %1 не от 1 до 9, не A и не пустой; карту нельзя взять в руку</source>
        <translation>rank %1 is not 1 to 9, A or empty; the card cannot go into a hand</translation>
    </message>
    <message>
        <source>элемент не целое число от 0 до 8</source>
        <translation>the element is not a whole number from 0 to 8</translation>
    </message>
    <message>
        <source>первые 14 символов имени совпадают с картой «%1»</source>
        <translation>the first 14 characters of the name are those of the card “%1”</translation>
    </message>
    <message>
        <source>Строка %1 «%2»: %3.</source>
        <translation>Line %1 “%2”: %3.</translation>
    </message>
    <message>
        <source>Каталог карт «%1» больше %2 МБ, а каталоги карт намного меньше; он не прочитан.</source>
        <translation>The card catalogue “%1” is larger than %2 MB, far more than any card catalogue; it was not read.</translation>
    </message>
    <message>
        <source>Каталог карт «%1» стал бы больше %2 МБ, а каталоги карт намного меньше; запись отменена.</source>
        <translation>The card catalogue “%1” would grow larger than %2 MB, far more than any card catalogue; nothing was written.</translation>
    </message>
</context>
<context>
    <name>GameFileMessages</name>
    <message>
        <source>текст</source>
        <translation>a text</translation>
    </message>
    <message>
        <source>целое число</source>
        <translation>a whole number</translation>
    </message>
    <message>
        <source>список</source>
        <translation>a list</translation>
    </message>
    <message>
        <source>объект</source>
        <translation>an object</translation>
    </message>
    <message>
        <source>Файл не прочитан: %1.</source>
        <translation>The file was not read: %1.</translation>
    </message>
    <message>
        <source>Файл больше %1 байт; партия намного меньше.</source>
        <translation>The file is larger than %1 bytes; a game is much smaller.</translation>
    </message>
    <message>
        <source>Это не текст JSON: %1.</source>
        <translation>This is not JSON text: %1.</translation>
    </message>
    <message>
        <source>В файле должен быть объект JSON.</source>
        <translation>The file must hold a JSON object.</translation>
    </message>
    <message>
        <source>Поле %1 должно быть таким: %2.</source>
        <translation>The field %1 must be %2.</translation>
    </message>
    <message>
        <source>Неизвестное поле %1.</source>
        <translation>Unknown field %1.</translation>
    </message>
    <message>
        <source>Поле %1 указано дважды.</source>
        <translation>The field %1 is given twice.</translation>
    </message>
    <message>
        <source>Нет поля %1.</source>
        <translation>The field %1 is missing.</translation>
    </message>
    <message>
        <source>В поле hands должно быть 10 карт, а их %1.</source>
        <translation>The field hands must hold 10 cards, not %1.</translation>
    </message>
    <message>
        <source>Недопустимое значение %1 в поле %2.</source>
        <translation>Invalid value %1 in the field %2.</translation>
    </message>
    <message>
        <source>нет такой карты в руках (номера 1-10)</source>
        <translation>no such card in the hands (numbers 1-10)</translation>
    </message>
    <message>
        <source>нет такой клетки (коды 11-33)</source>
        <translation>no such square (codes 11-33)</translation>
    </message>
    <message>
        <source>клетка уже занята</source>
        <translation>the square is taken</translation>
    </message>
    <message>
        <source>карта уже сыграна</source>
        <translation>the card has been played</translation>
    </message>
    <message>
        <source>в этом месте руки нет карты</source>
        <translation>this place of the hand holds no card</translation>
    </message>
    <message>
        <source>поле уже заполнено</source>
        <translation>the field is full</translation>
    </message>
    <message>
        <source>Ход %1 сделать нельзя: %2.</source>
        <translation>Move %1 cannot be made: %2.</translation>
    </message>
    <message>
        <source>Файл
%1
не открыт: это не сохранённая партия.

%2

Игра не изменилась.</source>
        <translation>The file
%1
was not opened: it is not a saved game.

%2

The game has not changed.</translation>
    </message>
    <message>
        <source>Партия не сохранена в файл
%1

%2</source>
        <translation>The game was not saved to the file
%1

%2</translation>
    </message>
    <message>
        <source>Текст из буфера обмена не вставлен: это не сохранённая партия.

%1

Игра не изменилась.</source>
        <translation>The text on the clipboard was not pasted: it is not a saved game.

%1

The game has not changed.</translation>
    </message>
    <message>
        <source>Файл
%1
не открыт: %2

Игра не изменилась.</source>
        <translation>The file
%1
was not opened: %2

The game has not changed.</translation>
    </message>
    <message>
        <source>он больше %1 байт, а партия намного меньше.</source>
        <translation>it is larger than %1 bytes, and a game is much smaller.</translation>
    </message>
    <message>
        <source>такого файла нет.</source>
        <translation>there is no such file.</translation>
    </message>
    <message>
        <source>это папка, а не файл.</source>
        <translation>it is a folder, not a file.</translation>
    </message>
    <message>
        <source>это именованный канал (fifo), а не файл.</source>
        <translation>it is a named pipe (fifo), not a file.</translation>
    </message>
    <message>
        <source>это устройство, а не файл.</source>
        <translation>it is a device, not a file.</translation>
    </message>
    <message>
        <source>это не обычный файл.</source>
        <translation>it is not a regular file.</translation>
    </message>
    <message>
        <source>ссылки на него замкнуты в кольцо.</source>
        <translation>its links lead round in a circle.</translation>
    </message>
    <message>
        <source>нет прав на чтение файла или папки, где он лежит.</source>
        <translation>there is no permission to read the file or the folder it is in.</translation>
    </message>
    <message>
        <source>система не дала его прочитать: %1.</source>
        <translation>the system did not let it be read: %1.</translation>
    </message>
    <message>
        <source>Текст из буфера обмена не вставлен: в буфере %1 байт, а сохранённая партия не больше %2 байт.

Игра не изменилась.</source>
        <translation>The text on the clipboard was not pasted: the clipboard holds %1 bytes, and a saved game is at most %2 bytes.

The game has not changed.</translation>
    </message>
    <message>
        <source>Вставлять нечего: в буфере обмена нет текста.

Игра не изменилась.</source>
        <translation>Nothing to paste: the clipboard holds no text.

The game has not changed.</translation>
    </message>
    <message>
        <source>Текст больше %1 байт; партия намного меньше.</source>
        <translation>The text is larger than %1 bytes; a game is much smaller.</translation>
    </message>
    <message>
        <source>Текст должен быть объектом JSON.</source>
        <translation>The text must be a JSON object.</translation>
    </message>
    <message>
        <source>Содержимое буфера обмена не вставлено: в нём не текст, а двоичные данные (или текст не в кодировке UTF-8).

Игра не изменилась.</source>
        <translation>The clipboard was not pasted: it holds binary data, not text (or text not in UTF-8).

The game has not changed.</translation>
    </message>
    <message>
        <source>нет такого места в руках (номера 1-10)</source>
        <translation>there is no such hand place (numbers 1-10)</translation>
    </message>
    <message>
        <source>карты %1 нет в руках: на поле больше карт, чем было роздано</source>
        <translation>hand place %1 holds no known card: more cards on the field than were dealt</translation>
    </message>
    <message>
        <source>эта карта лежит и на клетке %1</source>
        <translation>this card also lies on square %1</translation>
    </message>
    <message>
        <source>владелец — ни одна из сторон</source>
        <translation>the owner is neither side</translation>
    </message>
    <message>
        <source>Такой позиции не бывает: %1 — %2.</source>
        <translation>No game can reach this position: %1 — %2.</translation>
    </message>
    <message>
        <source>Папки, в которую он записывается, нет.</source>
        <translation>The folder it is written into does not exist.</translation>
    </message>
    <message>
        <source>Это папка, а не файл.</source>
        <translation>It is a folder, not a file.</translation>
    </message>
    <message>
        <source>Это именованный канал (fifo), а не файл.</source>
        <translation>It is a named pipe (fifo), not a file.</translation>
    </message>
    <message>
        <source>Это устройство, а не файл.</source>
        <translation>It is a device, not a file.</translation>
    </message>
    <message>
        <source>Это не обычный файл.</source>
        <translation>It is not a regular file.</translation>
    </message>
    <message>
        <source>Это ссылка, которая никуда не ведёт.</source>
        <translation>It is a link that leads nowhere.</translation>
    </message>
    <message>
        <source>Ссылки на него замкнуты в кольцо.</source>
        <translation>Its links lead round in a circle.</translation>
    </message>
    <message>
        <source>Нет прав на запись в этот файл или в папку, где он лежит.</source>
        <translation>There is no permission to write the file or the folder it is in.</translation>
    </message>
    <message>
        <source>Система не дала его записать: %1.</source>
        <translation>The system did not let it be written: %1.</translation>
    </message>
</context>
<context>
    <name>GameWords</name>
    <message>
        <source>выигрыш</source>
        <extracomment>The result of best play for the side it belongs to.</extracomment>
        <translation>win</translation>
    </message>
    <message>
        <source>проигрыш</source>
        <translation>loss</translation>
    </message>
    <message>
        <source>ничья</source>
        <translation>draw</translation>
    </message>
    <message>
        <source>выигрыш %1</source>
        <extracomment>The side that moved wins by %1 points under best play.</extracomment>
        <translation>wins by %1</translation>
    </message>
    <message>
        <source>проигрыш %1</source>
        <extracomment>The side that moved loses by %1 points under best play.</extracomment>
        <translation>loses by %1</translation>
    </message>
    <message>
        <source>на %1 очко больше</source>
        <translation>%1 more point</translation>
    </message>
    <message>
        <source>на %1 очка больше</source>
        <translation>%1 more points</translation>
    </message>
    <message>
        <source>на %1 очков больше</source>
        <translation>%1 more points</translation>
    </message>
    <message>
        <source>левый нижний угол</source>
        <translation>bottom-left corner</translation>
    </message>
    <message>
        <source>левая клетка</source>
        <translation>left square</translation>
    </message>
    <message>
        <source>левый верхний угол</source>
        <translation>top-left corner</translation>
    </message>
    <message>
        <source>нижняя клетка</source>
        <translation>bottom square</translation>
    </message>
    <message>
        <source>центральная клетка</source>
        <translation>centre square</translation>
    </message>
    <message>
        <source>верхняя клетка</source>
        <translation>top square</translation>
    </message>
    <message>
        <source>правый нижний угол</source>
        <translation>bottom-right corner</translation>
    </message>
    <message>
        <source>правая клетка</source>
        <translation>right square</translation>
    </message>
    <message>
        <source>правый верхний угол</source>
        <translation>top-right corner</translation>
    </message>
    <message>
        <source>левую клетку</source>
        <extracomment>The square as the place a card goes to (Russian accusative).</extracomment>
        <translation>left square</translation>
    </message>
    <message>
        <source>нижнюю клетку</source>
        <translation>bottom square</translation>
    </message>
    <message>
        <source>центральную клетку</source>
        <translation>centre square</translation>
    </message>
    <message>
        <source>верхнюю клетку</source>
        <translation>top square</translation>
    </message>
    <message>
        <source>правую клетку</source>
        <translation>right square</translation>
    </message>
    <message>
        <source>%1 в %2</source>
        <extracomment>A move: %1 is the card&apos;s name, %2 the square it goes to.</extracomment>
        <translation>%1 to the %2</translation>
    </message>
    <message>
        <source>Игрок</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>Противник</source>
        <translation>Opponent</translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>Kavessa: настройки не будут сохранены: %1 — не обычный файл, он оставлен как есть.</source>
        <translation>Kavessa: the settings will not be saved: %1 is not a regular file; it was left as it is.</translation>
    </message>
</context>
<context>
    <name>SystemReason</name>
    <message>
        <source>отказано в доступе</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>файловая система доступна только для чтения</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>на диске нет места</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>превышена дисковая квота</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>файл стал бы слишком большим</source>
        <translation>the file would grow too large</translation>
    </message>
    <message>
        <source>нет такого файла или папки</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>часть пути не является папкой</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>по этому пути находится папка</source>
        <translation>a folder lies at this path</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>слишком длинный путь</source>
        <translation>the path is too long</translation>
    </message>
    <message>
        <source>слишком много символических ссылок</source>
        <translation>too many symbolic links</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>файл занят</source>
        <translation>the file is busy</translation>
    </message>
    <message>
        <source>нет такого устройства</source>
        <translation>no such device</translation>
    </message>
    <message>
        <source>не хватает памяти</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>системная ошибка %1 (%2)</source>
        <translation>system error %1 (%2)</translation>
    </message>
</context>
<context>
    <name>kav::CardEditorWindow</name>
    <message>
        <source>Редактор карт</source>
        <translation>Card editor</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>слева %1, сверху %2, справа %3, снизу %4, элемент %5</source>
        <translation>left %1, up %2, right %3, down %4, element %5</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Карта не записана.</source>
        <translation>The card was not written.</translation>
    </message>
    <message>
        <source>Карта «%1» не записана.</source>
        <translation>Card “%1” was not written.</translation>
    </message>
    <message>
        <source>Карта «%1» заменена.</source>
        <translation>Card “%1” replaced.</translation>
    </message>
    <message>
        <source>Карта «%1» добавлена.</source>
        <translation>Card “%1” added.</translation>
    </message>
    <message>
        <source>Запись карты «%1»…</source>
        <translation>Writing the card “%1”…</translation>
    </message>
    <message>
        <source>Карта «%1» уже есть в каталоге. Заменить её?</source>
        <translation>The catalogue already holds the card “%1”. Replace it?</translation>
    </message>
    <message>
        <source>Сейчас: %1.
Будет: %2.</source>
        <translation>Now: %1.
Will be: %2.</translation>
    </message>
    <message>
        <source>Видны 14 символов: «%1»</source>
        <translation>14 characters show: “%1”</translation>
    </message>
    <message>
        <source>Карты на столе, окно статистики и подсказка показывают только первые 14 символов имени.</source>
        <translation>Cards on the table, the statistics window and the suggestion show only the first 14 characters of a name.</translation>
    </message>
    <message>
        <source>&amp;Имя карты:</source>
        <translation>Card &amp;name:</translation>
    </message>
    <message>
        <source>&amp;Ранги:</source>
        <translation>&amp;Ranks:</translation>
    </message>
    <message>
        <source>&amp;Элемент:</source>
        <translation>&amp;Element:</translation>
    </message>
    <message>
        <source>Переименовать</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>имя, ранги, элемент</source>
        <translation>name, ranks, element</translation>
    </message>
    <message>
        <source>&amp;Найти:</source>
        <translation>&amp;Find:</translation>
    </message>
    <message>
        <source>Удалить карту «%1» из каталога?</source>
        <translation>Delete the card “%1” from the catalogue?</translation>
    </message>
    <message>
        <source>Удаление карты «%1»…</source>
        <translation>Deleting the card “%1”…</translation>
    </message>
    <message>
        <source>Карта «%1» не удалена.</source>
        <translation>The card “%1” was not deleted.</translation>
    </message>
    <message>
        <source>Карта «%1» удалена.</source>
        <translation>The card “%1” was deleted.</translation>
    </message>
    <message>
        <source>Новое имя карты «%1»:</source>
        <translation>New name of the card “%1”:</translation>
    </message>
    <message>
        <source>Переименование карты «%1»…</source>
        <translation>Renaming the card “%1”…</translation>
    </message>
    <message>
        <source>Карта «%1» не переименована.</source>
        <translation>The card “%1” was not renamed.</translation>
    </message>
    <message>
        <source>Карта «%1» переименована в «%2».</source>
        <translation>The card “%1” was renamed “%2”.</translation>
    </message>
</context>
<context>
    <name>kav::CardPickerWindow</name>
    <message>
        <source>Выбор карты</source>
        <translation>Choose a card</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>недопустимый ранг %1 (ранг — это цифра от 1 до 9 или A)</source>
        <translation>invalid rank %1 (a rank is a digit from 1 to 9 or A)</translation>
    </message>
    <message>
        <source>неизвестная стихия «%1» (стихия — число от 0 до 8)</source>
        <translation>unknown element “%1” (an element is a number from 0 to 8)</translation>
    </message>
    <message>
        <source>Карту нельзя выбрать: %1. Исправьте карту в редакторе карт (кнопка «Добавить карту»): запишите карту с тем же именем.</source>
        <translation>This card cannot be chosen: %1. Correct it in the card editor (the “Add a card” button): write the card under the same name.</translation>
    </message>
    <message>
        <source>Найти: имя, ранги, элемент</source>
        <translation>Find: name, ranks, element</translation>
    </message>
    <message>
        <source>Выбор карты: %1</source>
        <translation>Choose a card: %1</translation>
    </message>
</context>
<context>
    <name>kav::ComputerMatch</name>
    <message>
        <source>По подсчёту</source>
        <translation>By the count</translation>
    </message>
    <message>
        <source>Лучшая игра</source>
        <translation>Best play</translation>
    </message>
    <message>
        <source>Тренировка: уступает до 2 очков</source>
        <translation>Practice: up to 2 points weaker</translation>
    </message>
    <message>
        <source>Тренировка: уступает до 4 очков</source>
        <translation>Practice: up to 4 points weaker</translation>
    </message>
    <message>
        <source>Компьютер против компьютера</source>
        <translation>Computer against computer</translation>
    </message>
    <message>
        <source> мс</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Компьютер играет за обе стороны с позиции на столе. Остановить — Esc или «Остановить игру компьютеров».</source>
        <translation>The computer plays both sides from the position on the table. To stop: Esc or “Stop the computers&apos; game”.</translation>
    </message>
    <message>
        <source>Противник:</source>
        <translation>Opponent:</translation>
    </message>
    <message>
        <source>Игрок:</source>
        <translation>Player:</translation>
    </message>
    <message>
        <source>Пауза между ходами:</source>
        <translation>Pause between moves:</translation>
    </message>
</context>
<context>
    <name>kav::DealCommands</name>
    <message>
        <source>Не найден каталог карт Cards.ini. Искали здесь:
%1</source>
        <translation>The card catalogue Cards.ini was not found. Looked here:
%1</translation>
    </message>
    <message>
        <source>В каталоге карт нет ни одной карты:
%1</source>
        <translation>The card catalogue holds no cards:
%1</translation>
    </message>
    <message>
        <source>В каталоге карт нет ни одной карты, которой можно играть:
%1</source>
        <translation>The card catalogue holds no card that can be played:
%1</translation>
    </message>
    <message>
        <source> и ещё %1</source>
        <translation> and %1 more</translation>
    </message>
    <message>
        <source>Карты с недопустимыми рангами или неизвестной стихией (ранг — цифра от 1 до 9 или A, стихия — число от 0 до 8) не раздаются: %1. Исправьте их в редакторе карт.</source>
        <translation>Cards with invalid ranks or an unknown element (a rank is a digit from 1 to 9 or A, an element a number from 0 to 8) are not dealt: %1. Correct them in the card editor.</translation>
    </message>
    <message>
        <source>Карты не розданы.</source>
        <translation>No cards were dealt.</translation>
    </message>
    <message>
        <source>Новая игра</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>Не удалось прочитать каталог карт:
%1
%2.</source>
        <translation>The card catalogue could not be read:
%1
%2.</translation>
    </message>
    <message>
        <source>Выбор карты</source>
        <translation>Choose a card</translation>
    </message>
    <message>
        <source>противник, место %1</source>
        <translation>opponent, place %1</translation>
    </message>
    <message>
        <source>игрок, место %1</source>
        <translation>player, place %1</translation>
    </message>
    <message>
        <source>клетка %1</source>
        <translation>square %1</translation>
    </message>
</context>
<context>
    <name>kav::ElementPickerWindow</name>
    <message>
        <source>Выбор элемента</source>
        <translation>Choose an element</translation>
    </message>
    <message>
        <source>Выбор элемента: %1</source>
        <translation>Choose an element: %1</translation>
    </message>
</context>
<context>
    <name>kav::GameFileCommands</name>
    <message>
        <source>Партия на столе не сохранена (сделано ходов: %1) и пропадёт.</source>
        <translation>The game on the table is not saved (moves made: %1) and will be lost.</translation>
    </message>
    <message>
        <source>Больше не спрашивать</source>
        <translation>Don&apos;t ask again</translation>
    </message>
    <message>
        <source>Сохранить партию</source>
        <translation>Save game</translation>
    </message>
    <message>
        <source>Открыть партию</source>
        <translation>Open game</translation>
    </message>
    <message>
        <source>Партии Kavessa (*.kavessa *.json);;Все файлы (*)</source>
        <translation>Kavessa games (*.kavessa *.json);;All files (*)</translation>
    </message>
    <message>
        <source>(нет)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>Вставить партию</source>
        <translation>Paste game</translation>
    </message>
    <message>
        <source>Kavessa (мини-игра из Орлундара)</source>
        <translation>Kavessa (mini-game from Orlundar)</translation>
    </message>
</context>
<context>
    <name>kav::GameGraph</name>
    <message>
        <source>Итог при лучшей игре после каждого хода: очки игрока минус очки противника. Щелчок или ←/→ — перейти к позиции.</source>
        <translation>Result under best play after each move: the player&apos;s points less the opponent&apos;s. Click or ←/→ to go to that position.</translation>
    </message>
    <message>
        <source>График партии</source>
        <translation>Game graph</translation>
    </message>
    <message>
        <source>разбор…</source>
        <translation>reviewing…</translation>
    </message>
</context>
<context>
    <name>kav::GameOverNotice</name>
    <message>
        <source>Это полный провал...</source>
        <translation>A complete failure...</translation>
    </message>
    <message>
        <source>И все же ничья</source>
        <translation>A draw after all</translation>
    </message>
    <message>
        <source>Победа - это здорово!</source>
        <translation>Victory - well done!</translation>
    </message>
    <message>
        <source>Конец игры</source>
        <translation>Game over</translation>
    </message>
</context>
<context>
    <name>kav::HiddenMoves</name>
    <message>
        <source>Закрытые карты</source>
        <translation>Hidden cards</translation>
    </message>
    <message>
        <source>В наборе карт, которыми могут быть закрытые карты, меньше карт, чем закрытых мест.</source>
        <translation>The pool of cards the hidden cards may be holds fewer cards than there are hidden places.</translation>
    </message>
</context>
<context>
    <name>kav::MainWindow</name>
    <message>
        <source>Новая игра</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>Правила</source>
        <translation>Rules</translation>
    </message>
    <message>
        <source>&amp;Игра</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Открыть партию...</source>
        <translation>Open game...</translation>
    </message>
    <message>
        <source>Взять ход назад</source>
        <translation>Undo move</translation>
    </message>
    <message>
        <source>Вернуть ход</source>
        <translation>Redo move</translation>
    </message>
    <message>
        <source>Переиграть расклад</source>
        <translation>Replay the deal</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Kavessa %1

Игра в карты на поле 3×3 и её разбор: ход компьютера, подсказка и счёт всех продолжений партии.</source>
        <translation>Kavessa %1

The card game on a 3×3 field and its analysis: the computer&apos;s move, a suggestion and the count of every continuation of the game.</translation>
    </message>
    <message>
        <source>Считать заранее</source>
        <translation>Think ahead</translation>
    </message>
    <message>
        <source>Лучшая игра</source>
        <translation>Best play</translation>
    </message>
    <message>
        <source>Ход компьютера и подсказка — лучший ход по итогу партии, сразу как он найден; подсчёт партий идёт дальше в окне статистики.</source>
        <translation>The computer&apos;s move and the suggestion are the best move by the game&apos;s final margin, as soon as it is found; the counting of games goes on in the statistics window.</translation>
    </message>
    <message>
        <source>Оценки на поле</source>
        <translation>Show margins on the field</translation>
    </message>
    <message>
        <source>Пока карту стороны, которая ходит, держат или на неё наводят, на каждой свободной клетке — итог партии при лучшей игре после её хода туда.</source>
        <translation>While a card of the side to move is held or pointed at, every free square shows the game&apos;s result under best play after that card is laid there.</translation>
    </message>
    <message>
        <source>Показывать взятия</source>
        <translation>Show captures while dragging</translation>
    </message>
    <message>
        <source>Пока карту несут над свободной клеткой, отмечены карты, которые она там возьмёт, и правило, по которому.</source>
        <translation>While a card is carried over a free square, the cards it would take there are marked, with the rule that takes each.</translation>
    </message>
    <message>
        <source>&amp;Стол</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>Ход компьютера</source>
        <translation>Computer move</translation>
    </message>
    <message>
        <source>Предложить ход</source>
        <translation>Suggest a move</translation>
    </message>
    <message>
        <source>Выбрать карту...</source>
        <translation>Choose card...</translation>
    </message>
    <message>
        <source>Выбрать стихию клетки...</source>
        <translation>Choose square element...</translation>
    </message>
    <message>
        <source>Статистика</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Добавить карту</source>
        <translation>Add card</translation>
    </message>
    <message>
        <source>Последние партии</source>
        <translation>Recent games</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Сохранить как...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Спрашивать перед сбросом партии</source>
        <translation>Ask before dropping a game</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Копировать партию</source>
        <translation>Copy game</translation>
    </message>
    <message>
        <source>Вставить партию</source>
        <translation>Paste game</translation>
    </message>
    <message>
        <source>Оставить мою руку</source>
        <translation>Keep my hand</translation>
    </message>
    <message>
        <source>Новая игра оставляет пять карт игрока как есть и раздаёт заново только карты противника.</source>
        <translation>A new game keeps the player&apos;s five cards as they are and deals only the opponent&apos;s cards anew.</translation>
    </message>
    <message>
        <source>Уровень компьютера</source>
        <translation>Computer level</translation>
    </message>
    <message>
        <source>По подсчёту</source>
        <translation>By the count</translation>
    </message>
    <message>
        <source>Ход компьютера и подсказка — выбор по подсчёту всех партий, когда подсчёт закончен.</source>
        <translation>The computer&apos;s move and the suggestion: the choice by the count of all games, once the count is done.</translation>
    </message>
    <message>
        <source>Тренировка: уступает до 2 очков</source>
        <translation>Practice: up to 2 points weaker</translation>
    </message>
    <message>
        <source>Компьютер ходит наугад среди ходов, которые при лучшей игре дают не больше чем на 2 очка меньше лучшего. Подсказка — по подсчёту.</source>
        <translation>The computer plays a random move among those that, with best play, give at most 2 points less than the best. The suggestion is by the count.</translation>
    </message>
    <message>
        <source>Тренировка: уступает до 4 очков</source>
        <translation>Practice: up to 4 points weaker</translation>
    </message>
    <message>
        <source>Компьютер ходит наугад среди ходов, которые при лучшей игре дают не больше чем на 4 очка меньше лучшего. Подсказка — по подсчёту.</source>
        <translation>The computer plays a random move among those that, with best play, give at most 4 points less than the best. The suggestion is by the count.</translation>
    </message>
    <message>
        <source>Перед новой игрой, новым раскладом, вставкой партии и выходом спрашивать, если партия на столе не сохранена.</source>
        <translation>Before a new game, a replayed deal, pasting a game or quitting, ask when the game on the table is not saved.</translation>
    </message>
    <message>
        <source>Анимация взятий</source>
        <translation>Capture animation</translation>
    </message>
    <message>
        <source>Взятая карта меняет цвет за четверть секунды; следующее действие завершает это сразу.</source>
        <translation>A captured card changes colour over a quarter of a second; the next action finishes it at once.</translation>
    </message>
    <message>
        <source>Компьютер против компьютера</source>
        <translation>Computer against computer</translation>
    </message>
    <message>
        <source>Остановить игру компьютеров</source>
        <translation>Stop the computers&apos; game</translation>
    </message>
    <message>
        <source>Лучшая линия на поле</source>
        <translation>Best line on the field</translation>
    </message>
    <message>
        <source>Закрытые карты противника</source>
        <translation>Opponent&apos;s cards face down</translation>
    </message>
    <message>
        <source>Новая игра показывает карты противника рубашкой вверх, пока они не выложены; подсказка и компьютер считают их закрытыми.</source>
        <translation>A new game shows the opponent&apos;s cards face down until they are laid; the suggestion and the computer treat them as hidden.</translation>
    </message>
    <message>
        <source>Честный компьютер</source>
        <translation>Fair computer</translation>
    </message>
    <message>
        <source>Компьютер не смотрит в невыложенные карты игрока: считает их закрытыми, любыми картами каталога, и ходит с лучшим средним итогом.</source>
        <translation>The computer does not look at the player&apos;s unplayed cards: it treats them as hidden, any card of the catalogue, and plays the move of the best mean result.</translation>
    </message>
</context>
<context>
    <name>kav::MoveListWindow</name>
    <message>
        <source>Ходы</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source>№</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Сторона</source>
        <translation>Side</translation>
    </message>
    <message>
        <source>Карта</source>
        <translation>Card</translation>
    </message>
    <message>
        <source>Клетка</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>Взято</source>
        <translation>Taken</translation>
    </message>
    <message>
        <source>Начало партии</source>
        <translation>Start of the game</translation>
    </message>
    <message>
        <source>Сколько карт взял ход и по какому правилу (Same, Plus, Combo; без пометки — простым сравнением рангов)</source>
        <translation>How many cards the move took and by which rule (Same, Plus, Combo; unmarked: by comparing ranks)</translation>
    </message>
    <message>
        <source>Взят назад; можно вернуть</source>
        <translation>Taken back; can be redone</translation>
    </message>
</context>
<context>
    <name>kav::RankedMovesPanel</name>
    <message>
        <source>Все ходы</source>
        <translation>All moves</translation>
    </message>
    <message>
        <source>Карта</source>
        <translation>Card</translation>
    </message>
    <message>
        <source>Клетка</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>Берёт</source>
        <translation>Takes</translation>
    </message>
    <message>
        <source>Итог</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Поражений</source>
        <translation>Losses</translation>
    </message>
    <message>
        <source>Ничьих</source>
        <translation>Draws</translation>
    </message>
    <message>
        <source>Побед</source>
        <translation>Wins</translation>
    </message>
    <message>
        <source>Линия</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Итог партии при лучшей игре обеих сторон после хода: очки стороны, которая ходит, минус очки другой стороны</source>
        <translation>The game&apos;s result when both sides play best after the move: the moving side&apos;s points less the other side&apos;s</translation>
    </message>
    <message>
        <source>Подсчёт всех продолжений (с точки зрения игрока), когда подсчёт оставил этот ход для карты</source>
        <translation>The count of all continuations (from the player&apos;s side), where the count kept this move for its card</translation>
    </message>
    <message>
        <source>Ходы после этого при лучшей игре</source>
        <translation>The moves after this one under best play</translation>
    </message>
    <message>
        <source>◀ Назад</source>
        <translation>◀ Back</translation>
    </message>
    <message>
        <source>Вперёд ▶</source>
        <translation>Forward ▶</translation>
    </message>
    <message>
        <source>Сыграть до сюда</source>
        <translation>Play to here</translation>
    </message>
    <message>
        <source>Показанные ходы становятся ходами партии (их можно взять назад)</source>
        <translation>The moves shown become the game&apos;s moves (they can be taken back)</translation>
    </message>
    <message>
        <source>К партии</source>
        <translation>Back to the game</translation>
    </message>
    <message>
        <source>Убрать просмотр и показать партию (Esc)</source>
        <translation>Leave the preview and show the game (Esc)</translation>
    </message>
    <message>
        <source>Ходов нет: партия окончена, или не в каждой руке все карты.</source>
        <translation>No moves: the game is over, or a hand is missing cards.</translation>
    </message>
    <message>
        <source>Лучшая игра для каждого хода…</source>
        <translation>Best play for every move…</translation>
    </message>
    <message>
        <source>…</source>
        <translation>…</translation>
    </message>
    <message>
        <source>конец партии</source>
        <translation>end of the game</translation>
    </message>
    <message>
        <source>Просмотр линии: ход %1 из %2, не партия. ←/→ — шаг, Esc — к партии.</source>
        <translation>Previewing a line: move %1 of %2, not the game. ←/→ step, Esc back to the game.</translation>
    </message>
    <message>
        <source>Ходов: %1. Выберите ход, чтобы посмотреть его на поле; Enter или двойной щелчок — сыграть.</source>
        <translation>Moves: %1. Choose a move to see it on the field; Enter or a double click plays it.</translation>
    </message>
    <message>
        <source>Лучшей линии для этой позиции ещё нет: попросите ход или подсказку.</source>
        <translation>No best line for this position yet: ask for a move or a suggestion.</translation>
    </message>
</context>
<context>
    <name>kav::ReviewWindow</name>
    <message>
        <source>Разбор партии</source>
        <translation>Review of the game</translation>
    </message>
    <message>
        <source>№</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Сторона</source>
        <translation>Side</translation>
    </message>
    <message>
        <source>Карта</source>
        <translation>Card</translation>
    </message>
    <message>
        <source>Клетка</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>Ход</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Лучший</source>
        <translation>Best</translation>
    </message>
    <message>
        <source>Потеря</source>
        <translation>Lost</translation>
    </message>
    <message>
        <source>Замечание</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Итог партии при лучшей игре обеих сторон после сыгранного хода, очки стороны, сделавшей ход, минус очки другой стороны</source>
        <translation>The result under best play by both sides after the move played: the points of the side that moved less the other side&apos;s</translation>
    </message>
    <message>
        <source>Лучший итог, который был у этой стороны в той же позиции</source>
        <translation>The best result that side had in the same position</translation>
    </message>
    <message>
        <source>Сколько очков ход отдал: лучший − ход</source>
        <translation>Points the move gave away: best − move</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Ходов ещё не было.</source>
        <translation>No moves yet.</translation>
    </message>
    <message>
        <source>Разбор: лучшая игра перед каждым ходом…</source>
        <translation>Reviewing: best play before each move…</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>mistake</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>Разбор остановлен: разобрано ходов %1.</source>
        <translation>Review stopped: %1 moves reviewed.</translation>
    </message>
    <message>
        <source>Ходов: %1, ошибок: %2.</source>
        <translation>Moves: %1, mistakes: %2.</translation>
    </message>
    <message>
        <source>Разобрать снова</source>
        <translation>Review again</translation>
    </message>
    <message>
        <source>На столе другая партия: разбор снят. «Разобрать снова» разберёт её.</source>
        <translation>Another game is on the table: the review was dropped. “Review again” reviews it.</translation>
    </message>
    <message>
        <source>лучше: %1, %2</source>
        <extracomment>The better move of a mistake: %1 the card and its square, %2 the result.</extracomment>
        <translation>better: %1, %2</translation>
    </message>
    <message>
        <source>затем: %1</source>
        <translation>then: %1</translation>
    </message>
</context>
<context>
    <name>kav::RulesViewer</name>
    <message>
        <source>Правила</source>
        <translation>Rules</translation>
    </message>
    <message>
        <source>Не удалось открыть правила: не найдено программы для просмотра страниц (браузера или справки). Файл правил:
%1</source>
        <translation>The rules could not be opened: no program to show web pages (a browser or help viewer) was found. The rules file:
%1</translation>
    </message>
    <message>
        <source>Не найден файл правил Rules.htm. Искали здесь:
%1</source>
        <translation>The rules document was not found. Looked here:
%1</translation>
    </message>
</context>
<context>
    <name>kav::SetupCommands</name>
    <message>
        <source>Расстановка</source>
        <translation>Set up</translation>
    </message>
    <message>
        <source>Сменить владельца карты</source>
        <translation>Change the card&apos;s owner</translation>
    </message>
    <message>
        <source>Вернуть карту в руку</source>
        <translation>Take the card back to its hand</translation>
    </message>
    <message>
        <source>Передать ход</source>
        <translation>Pass the turn</translation>
    </message>
    <message>
        <source>Закрыть или открыть карту</source>
        <translation>Hide or show the card</translation>
    </message>
    <message>
        <source>Освободить место в руке</source>
        <translation>Empty the hand place</translation>
    </message>
</context>
<context>
    <name>kav::StatisticsWindow</name>
    <message>
        <source>Статистика</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Обновлять поля</source>
        <translation>Update the field</translation>
    </message>
    <message>
        <source>Поражений</source>
        <translation>Losses</translation>
    </message>
    <message>
        <source>Ничьих</source>
        <translation>Draws</translation>
    </message>
    <message>
        <source>Побед</source>
        <translation>Wins</translation>
    </message>
    <message>
        <source>Итог</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Лучший ход: %1</source>
        <translation>Best move: %1</translation>
    </message>
    <message>
        <source>Лучший ход: %1, %2</source>
        <translation>Best move: %1, %2</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>%1 % игр, осталось около %2</source>
        <translation>%1 % of games, about %2 left</translation>
    </message>
    <message>
        <source>%1 % игр</source>
        <translation>%1 % of games</translation>
    </message>
    <message>
        <source>Партии, сосчитанные по всем продолжениям после хода этой карты на её клетку; поражения, ничьи и победы — игрока (правая рука), за какую бы сторону ни считали.</source>
        <translation>Games counted over every continuation after this card is laid on its square; losses, draws and wins are the player&apos;s (right hand), whichever side was searched.</translation>
    </message>
    <message>
        <source>Итог партии для игрока (правая рука): разница очков в конце при лучшей игре обеих сторон.</source>
        <translation>Result for the player (right hand): the score margin at the end of the game with best play by both sides.</translation>
    </message>
    <message>
        <source>Итог партии для противника (левая рука): разница очков в конце при лучшей игре обеих сторон.</source>
        <translation>Result for the opponent (left hand): the score margin at the end of the game with best play by both sides.</translation>
    </message>
    <message>
        <source>В скобках — лучшее, чего достигает карта, пока клетка для неё не выбрана.</source>
        <translation>In brackets: the best the card reaches while its square is not yet chosen.</translation>
    </message>
    <message>
        <source>Лучший ход даёт %1: %2, %3</source>
        <translation>The best move gives %1: %2, %3</translation>
    </message>
    <message>
        <source>Доли, %</source>
        <translation>Shares, %</translation>
    </message>
    <message>
        <source>Поражения, ничьи и победы — долей от всех партий после хода карты, в процентах.</source>
        <translation>Losses, draws and wins as shares of all games after the card&apos;s move, in per cent.</translation>
    </message>
    <message>
        <source>№</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Клетка сыгранного или предложенного хода, а не та, что подсчёт выбрал для этой карты.</source>
        <translation>The square of the move played or suggested, not the one the count chose for this card.</translation>
    </message>
    <message>
        <source>затем: поле заполнено</source>
        <translation>then: the field is full</translation>
    </message>
    <message>
        <source>затем: %1</source>
        <translation>then: %1</translation>
    </message>
    <message>
        <source>Проиграно</source>
        <translation>Lost</translation>
    </message>
    <message>
        <source>Вничью</source>
        <translation>Drawn</translation>
    </message>
    <message>
        <source>Выиграно</source>
        <translation>Won</translation>
    </message>
    <message>
        <source>Доли рук противника, при которых ход на эту клетку проигрывает, сводится вничью или выигрывает при лучшей игре обеих сторон.</source>
        <translation>Shares of the opponent&apos;s possible hands in which the move onto this square loses, draws or wins under best play by both sides.</translation>
    </message>
    <message>
        <source>Среднее</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Итог партии при лучшей игре обеих сторон, как если бы каждая рука была известна, в среднем по рукам, которые может держать противник.</source>
        <translation>The result of the game under best play by both sides, as if each hand were known, averaged over the hands the opponent may hold.</translation>
    </message>
    <message>
        <source>рук: %1 из %2</source>
        <translation>hands: %1 of %2</translation>
    </message>
    <message>
        <source>Лучший ход против закрытых карт: %1, в среднем %2</source>
        <translation>Best move against the hidden cards: %1, on average %2</translation>
    </message>
</context>
<context>
    <name>kav::TablePanels</name>
    <message>
        <source>Ходы</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source>Разбор партии</source>
        <translation>Review of the game</translation>
    </message>
    <message>
        <source>График партии</source>
        <translation>Game graph</translation>
    </message>
    <message>
        <source>Все ходы</source>
        <translation>All moves</translation>
    </message>
    <message>
        <source>Все панели в окне стола</source>
        <translation>All panels in the table&apos;s window</translation>
    </message>
    <message>
        <source>Панели по умолчанию</source>
        <translation>Default panel layout</translation>
    </message>
    <message>
        <source>Статистика</source>
        <translation>Statistics</translation>
    </message>
</context>
<context>
    <name>kav::TableView</name>
    <message>
        <source>Новая игра</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>Предложить ход --&gt;</source>
        <translation>Suggest a move --&gt;</translation>
    </message>
    <message>
        <source>&lt;-- Ходить (AI)</source>
        <translation>&lt;-- Move (AI)</translation>
    </message>
    <message>
        <source>Статистика</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Правила</source>
        <translation>Rules</translation>
    </message>
    <message>
        <source>Автогенерация поля и карт</source>
        <translation>Random cards and field</translation>
    </message>
    <message>
        <source>Elemental</source>
        <translation>Elemental</translation>
    </message>
    <message>
        <source>Same</source>
        <translation>Same</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>Same Wall</source>
        <translation>Same Wall</translation>
    </message>
    <message>
        <source>Добавить карту</source>
        <translation>Add a card</translation>
    </message>
    <message>
        <source>Поле</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>лучший ход</source>
        <translation>best move</translation>
    </message>
    <message>
        <source>подсказка</source>
        <translation>suggested</translation>
    </message>
    <message>
        <source>взята</source>
        <translation>taken</translation>
    </message>
    <message>
        <source>противника</source>
        <translation>the opponent&apos;s</translation>
    </message>
    <message>
        <source>игрока</source>
        <translation>the player&apos;s</translation>
    </message>
    <message>
        <source>без стихии</source>
        <translation>no element</translation>
    </message>
    <message>
        <source>стихия %1</source>
        <translation>element %1</translation>
    </message>
    <message>
        <source>Место %1, карты нет</source>
        <translation>Place %1, no card</translation>
    </message>
    <message>
        <source>Карта %1, место %2</source>
        <translation>Card %1, place %2</translation>
    </message>
    <message>
        <source>Верх %1, лево %2, право %3, низ %4; %5; карта %6</source>
        <translation>Top %1, left %2, right %3, bottom %4; %5; %6 card</translation>
    </message>
    <message>
        <source>свободна</source>
        <translation>free</translation>
    </message>
    <message>
        <source>карта %1 %2</source>
        <translation>card %1, %2</translation>
    </message>
    <message>
        <source>лучше</source>
        <translation>better</translation>
    </message>
    <message>
        <source>ПРОСМОТР, не партия: ход %1 из %2 (←/→ — шаг, Esc — к партии)</source>
        <translation>PREVIEW, not the game: move %1 of %2 (←/→ step, Esc back to the game)</translation>
    </message>
    <message>
        <source>(закрыта)</source>
        <translation>(face down)</translation>
    </message>
</context>
<context>
    <name>kav::app::StartOptions</name>
    <message>
        <source>Язык окон: ru или en (по умолчанию — язык системы).</source>
        <translation>Language of the windows: ru or en (default: the system&apos;s language).</translation>
    </message>
    <message>
        <source>Открыть окна и сразу завершиться (проверка запуска).</source>
        <translation>Open the windows and quit at once (a start-up check).</translation>
    </message>
    <message>
        <source>Показать эту справку.</source>
        <translation>Show this help.</translation>
    </message>
    <message>
        <source>Показать версию программы.</source>
        <translation>Show the program&apos;s version.</translation>
    </message>
    <message>
        <source>Kavessa: игра в карточную мини-игру Орлундара и её анализ.</source>
        <translation>Kavessa: play and analyse the card mini-game of Orlundar.</translation>
    </message>
    <message>
        <source>Лишний аргумент: «%1».</source>
        <translation>Unexpected argument: “%1”.</translation>
    </message>
    <message>
        <source>Неизвестный язык «%1»: ожидается ru или en.</source>
        <translation>Unknown language “%1”: expected ru or en.</translation>
    </message>
    <message>
        <source>Сохранённая партия, открываемая при запуске.</source>
        <translation>A saved game to open at start.</translation>
    </message>
</context>
</TS>
