#pragma once
#include "TestSupport.h"
#include "Z72.Core.Glob.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

#include <ostream>

// Helpers shared by the widget tests.

// Readable values in failure messages.
inline void PrintTo(const QDate& d, std::ostream* os)
{
    *os << d.toString(Qt::ISODate).toStdString();
}

// Stands for the main window: records the framework messages it receives.
class FinestraPrincipal : public QObject {
public:
    QList<QPair<int, QVariant>> Missatges;
    bool event(QEvent* e) override
    {
        if (e->type() >= QEvent::User && e->type() < QEvent::MaxUser) {
            auto* m = static_cast<tZ72MissatgeEvent*>(e);
            Missatges.append({m->Numero(), m->WParam});
            return true;
        }
        return QObject::event(e);
    }
    // The parameters of the messages received with that number, in order.
    QList<QVariant> Valors(int numero) const
    {
        QList<QVariant> v;
        for (const auto& m : Missatges) {
            if (m.first == numero)
                v << m.second;
        }
        return v;
    }
};

// Writes a file, creating its folders.
inline void EscriuFitxer(const QString& fitxer, const QByteArray& contingut)
{
    QDir().mkpath(QFileInfo(fitxer).path());
    QFile f(fitxer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contingut);
}

// The two-colour frame of the framework's boxes: the dark line outermost on the left and top and
// second on the right, the light line the other way round, and a light bottom edge.
inline ::testing::AssertionResult MarcDosColors(const QImage& img, const QColor& marc, const QColor& clar)
{
    const int w = img.width(), h = img.height();
    const struct {
        int x, y;
        QColor esperat;
        const char* lloc;
    } punts[] = {
        {0, h / 2, marc, "left outer"},      {1, h / 2, clar, "left inner"},
        {w - 1, h / 2, clar, "right outer"}, {w - 2, h / 2, marc, "right inner"},
        {w / 2, 0, marc, "top"},             {w / 2, h - 1, clar, "bottom"},
    };
    for (const auto& p : punts) {
        const QColor c = img.pixelColor(p.x, p.y);
        if (c != p.esperat)
            return ::testing::AssertionFailure() << p.lloc << " pixel (" << p.x << ", " << p.y << ") is "
                                                 << c.name().toStdString() << ", expected "
                                                 << p.esperat.name().toStdString();
    }
    return ::testing::AssertionSuccess();
}
