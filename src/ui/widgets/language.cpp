/*
 * Sets the interface language by installing translators: Qt's own texts from Qt's translations
 * path, and the program's own kavessa_<code>.qm from the first listed directory that holds it.
 * Russian is the language of the source texts, so it needs no file of the program's own. The
 * translators installed are kept in file-level pointers so that the next SetInterfaceLanguage call
 * removes and deletes them first. InterfaceLanguage reports the language actually in force, which
 * stays Russian when the English file is not found.
 */
#include "widgets/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#ifndef KAVESSA_DATA_FROM_BIN
// Relative to the program's directory; TranslationDirs joins it to that directory and cleans the
// path.
#define KAVESSA_DATA_FROM_BIN "../share/kavessa"
#endif

namespace kav::ui {
namespace {

Language g_interfaceLanguage = Language::Russian;
// The translators installed last, replaced by the next call.
QPointer<QTranslator> g_qtTranslator, g_ownTranslator;

void Uninstall(QPointer<QTranslator>& translator) {
    // QPointer turns null once the translator is deleted, so a second call on the same pointer
    // does nothing.
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace

Language LanguageForLocale(const QLocale& locale) {
    return locale.language() == QLocale::Russian ? Language::Russian : Language::English;
}

Language SystemLanguage() {
    const QStringList wanted = QLocale::system().uiLanguages();
    // The user's first preferred interface language decides; every language but Russian maps to
    // English.
    return LanguageForLocale(wanted.isEmpty() ? QLocale::system() : QLocale(wanted.first()));
}

std::optional<Language> LanguageFromCode(const QString& code) {
    if (code.compare(QLatin1String("ru"), Qt::CaseInsensitive) == 0)
        return Language::Russian;
    if (code.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
        return Language::English;
    return std::nullopt;
}

QString LanguageCode(Language language) {
    return language == Language::Russian ? QStringLiteral("ru") : QStringLiteral("en");
}

QStringList TranslationDirs() {
    const QDir program(QCoreApplication::applicationDirPath());
    return {
        program.filePath(QStringLiteral("translations")),
        QDir::cleanPath(program.filePath(QStringLiteral(KAVESSA_DATA_FROM_BIN "/translations")))};
}

QString SetInterfaceLanguage(QCoreApplication& app, Language language,
                             const QStringList& translationDirs) {
    Uninstall(g_qtTranslator);
    Uninstall(g_ownTranslator);
    // Reset before loading, so that a failed load leaves Russian reported.
    g_interfaceLanguage = Language::Russian;

    // Qt's own texts (standard buttons and dialogs), when Debian's qt6-translations-l10n or
    // the like is installed; without them they stay English, which is no fault.
    g_qtTranslator = new QTranslator(&app);
    // Looks for a file such as qtbase_en.qm, built from the prefix, the "_" separator and the
    // locale's name.
    if (g_qtTranslator->load(QLocale(LanguageCode(language)), QStringLiteral("qtbase"),
                             QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(g_qtTranslator);
    else
        Uninstall(g_qtTranslator);

    if (language == Language::Russian)
        return {};
    const QString file = QStringLiteral("kavessa_") + LanguageCode(language);
    g_ownTranslator = new QTranslator(&app);
    // The directories are searched in order, and the first that loads the file wins.
    for (const QString& dir : translationDirs) {
        if (g_ownTranslator->load(file, dir)) {
            QCoreApplication::installTranslator(g_ownTranslator);
            g_interfaceLanguage = language;
            return {};
        }
    }
    Uninstall(g_ownTranslator);
    // Said in English: it is the English translation that is missing.
    return QStringLiteral("the translation %1.qm was not found in %2; the windows stay in Russian")
        .arg(file, translationDirs.join(QStringLiteral(", ")));
}

Language InterfaceLanguage() {
    return g_interfaceLanguage;
}

QString InterfaceLanguageCode() {
    return LanguageCode(InterfaceLanguage());
}

} // namespace kav::ui
