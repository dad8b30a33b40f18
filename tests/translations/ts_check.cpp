// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Checks translation files: every entry finished, the same placeholders
// (%1, %2 ...) as its source, and no entry left as its source where the
// source is plainly of the other language. Usage: ts_check FILE.ts...
// Prints one line per fault; exits 1 when there is one.

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <iostream>

namespace {

struct Entry {
    QString context, source, translation, type;
};

std::vector<Entry> entriesOf(QFile& file, QString& language, QString& error)
{
    std::vector<Entry> entries;
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    QString* text = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"TS")
                language = xml.attributes().value("language").toString();
            else if (name == u"message")
                entry = Entry{context, {}, {}, {}};
            else if (name == u"source")
                text = &entry.source;
            else if (name == u"translation") {
                text = &entry.translation;
                entry.type = xml.attributes().value("type").toString();
            } else if (name == u"byte" && text) // a control character: "\r"
                *text += QChar(xml.attributes().value("value").mid(1).toInt(nullptr, 16));
            else if (name == u"name")
                context = xml.readElementText();
        } else if (xml.isCharacters() && text) {
            *text += xml.text();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"source" || xml.name() == u"translation")
                text = nullptr;
            else if (xml.name() == u"message")
                entries.push_back(entry);
        }
    }
    if (xml.hasError())
        error = xml.errorString();
    return entries;
}

QSet<QString> placeholders(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("%[1-9]"));
    QSet<QString> found;
    for (const auto& m : pattern.globalMatch(text))
        found.insert(m.captured());
    return found;
}

// Left as it came, though it is plainly not of the target language: a
// Polish source with a Polish letter in an English file; an English source
// with a word in a Polish file.
bool untranslated(const Entry& e, const QString& language)
{
    if (e.translation != e.source)
        return false;
    static const QRegularExpression polishLetter(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
    static const QRegularExpression word(QStringLiteral("(^|[\\s(])[A-Za-z]{3,}"));
    return language == QLatin1String("en") ? e.source.contains(polishLetter)
                                           : e.source.contains(word);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int faults = 0;
    const auto fault = [&](const QString& file, const Entry& e, const char* what) {
        std::cout
            << file.toStdString() << ": " << what << ": "
            << e.source.toHtmlEscaped().replace('\r', "\\r").replace('\n', "\\n").toStdString()
            << "\n";
        ++faults;
    };
    for (int i = 1; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            std::cout << argv[i] << ": cannot be read\n";
            return 1;
        }
        QString language, error;
        const std::vector<Entry> entries = entriesOf(file, language, error);
        if (!error.isEmpty()) {
            std::cout << argv[i] << ": not a translation file: " << error.toStdString() << "\n";
            return 1;
        }
        for (const Entry& e : entries) {
            if (!e.type.isEmpty() || e.translation.isEmpty())
                fault(name, e,
                      e.type == u"unfinished" || e.translation.isEmpty()
                          ? "unfinished"
                          : "not in use (obsolete or vanished)");
            else if (untranslated(e, language))
                fault(name, e, "left as its source");
            else if (placeholders(e.source) != placeholders(e.translation))
                fault(name, e, "placeholders differ from the source's");
        }
    }
    return faults == 0 ? 0 : 1;
}
