// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// GoogleTest with a Qt application object, which QProcess and the serial
// component's events need.

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
