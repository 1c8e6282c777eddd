<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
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
</context>
</TS>
