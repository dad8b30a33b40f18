// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The JSON texts a journal row keeps (its fields and blocks), read without
// building a document of them. The store writes them compact, as Qt's writer
// does; listing a large journal passes their strings and numbers through as
// they are and only lays them out, which is what keeps `kn330ctl journal`
// fast. A text of another shape (a file edited by hand) is reported as such,
// and the caller takes the slow, general way.

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace kn330::journal {

// One [name, value] pair of a fields text: the name decoded, the value as
// its JSON text.
struct StoredField {
    QString name;
    QStringView value;
};

// The pairs of a fields text ([["name", value], ...]) in stored order;
// nothing when the text is no compact array of such pairs.
std::optional<std::vector<StoredField>> storedFields(QStringView json);

// Appends compact JSON `json` laid out as QJsonDocument::Indented lays out a
// value `depth` levels deep (four spaces a level). False, with `out` as it
// was, when the text is no compact JSON.
bool appendIndented(QString& out, QStringView json, int depth);

// Appends `text` as a JSON string, escaped as Qt's writer escapes it.
void appendJsonString(QString& out, QStringView text);

// The value of a compact JSON text of a string, number, true, false or
// null; an undefined value for anything else.
QJsonValue scalarValue(QStringView json);

} // namespace kn330::journal
