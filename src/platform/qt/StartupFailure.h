#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

// A message the toolkit gave while it started.
struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};

// Why no platform plugin started, in a line or two for the user, read from what the toolkit said
// while it tried (Held) and from its last word (Fatal).
QStringList StartupFailureLines(const std::vector<THeldMessage>& Held, const QString& Fatal);
