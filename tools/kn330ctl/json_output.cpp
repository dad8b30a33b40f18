// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "json_output.h"

#include <QJsonDocument>

namespace kn330::cli {

// Copies body and then inserts, so "schema" or "command" keys in body are replaced; the rendered
// keys come out sorted by name, as QJsonObject keeps them.
QJsonObject jsonAnswer(std::string_view command, const QJsonObject& body)
{
    QJsonObject answer = body;
    answer.insert(QStringLiteral("schema"), kJsonSchema);
    answer.insert(QStringLiteral("command"),
                  QString::fromUtf8(command.data(), static_cast<qsizetype>(command.size())));
    return answer;
}

std::string renderJsonAnswer(std::string_view command, const QJsonObject& body)
{
    return QJsonDocument(jsonAnswer(command, body)).toJson(QJsonDocument::Indented).toStdString();
}

} // namespace kn330::cli
