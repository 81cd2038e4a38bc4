#pragma once
#include <QCoreApplication>
#include <QPoint>
#include <QTest>
#include <QWidget>

namespace testsupport {

// A drag with the left mouse button on w (a header's viewport, a grid area): pressed at one point,
// moved in a few steps and released at another; the events it caused are then run.
inline void ArrossegaRatoli(QWidget* w, QPoint des, QPoint fins)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, des);
    for (int pas = 1; pas <= 6; ++pas)
        QTest::mouseMove(w, des + (fins - des) * pas / 6);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, fins);
    QCoreApplication::processEvents();
}

}  // namespace testsupport
