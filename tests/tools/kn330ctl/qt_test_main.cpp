// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// GoogleTest with a Qt application object, which QProcess and the serial
// component's events need.

#include "ui_translations.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // kn330ctl under the tests' locale (C) speaks English; the tests
    // expect its texts as kn330_en gives them.
    kn330::installCommandLineTexts(app, kn330::UiLanguage::English);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
