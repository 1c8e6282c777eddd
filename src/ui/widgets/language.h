#pragma once
// The interface language. The windows' texts are written in Russian in the code and go
// through tr(); English comes from translations/kavessa_en.ts, built into kavessa_en.qm and
// loaded at start-up. The language follows the user's locale (Russian for a Russian locale,
// English for any other) unless the command line names one.

#include <QString>
#include <QStringList>

#include <optional>

class QCoreApplication;
class QLocale;

namespace kav::ui {

enum class Language { Russian, English };

// Russian for a locale whose language is Russian, English for any other.
Language LanguageForLocale(const QLocale& locale);
// The language the user's system asks for (its first user-interface language).
Language SystemLanguage();

// "ru" or "en" (letter case ignored); nothing for any other text.
std::optional<Language> LanguageFromCode(const QString& code);
QString LanguageCode(Language language);

// Folders searched for kavessa_<code>.qm: "translations" beside the program (the build
// tree), then the installed data folder's "translations".
QStringList TranslationDirs();

// Installs the translators for `language` into the application: the program's own texts
// (none needed for Russian, the texts of the code) and Qt's own dialogs and buttons when Qt's
// translations are installed. Returns "" on success, else why the program's translation was
// not loaded; the interface then stays Russian and InterfaceLanguage() says so. Call once,
// before the first window is created.
QString SetInterfaceLanguage(QCoreApplication& app, Language language,
                             const QStringList& translationDirs = TranslationDirs());

// The language the windows speak: Russian until SetInterfaceLanguage installs another.
Language InterfaceLanguage();

// Its code ("ru", "en"), as the rules document's file name carries it.
QString InterfaceLanguageCode();

} // namespace kav::ui
