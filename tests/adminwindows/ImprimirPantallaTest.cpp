// The print-screen dialog: the picture is taken when the dialog is made, Accept prints one page
// with the picture across the printable width (three quarters as high), Cancel prints nothing,
// and the dialog never opens twice.
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.Glob.h"
#include "Z72.Operacions.ImprimirPantalla.h"

#include <QApplication>
#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ImprimirPantalla : public ::testing::Test {
protected:
    void SetUp() override
    {
        fitxer = dir.filePath(QStringLiteral("pantalla.pdf"));
        OnPreparaImpressoraPantalla = [this](QPrinter& p) { PreparaPdf(p); };
    }
    void TearDown() override { OnPreparaImpressoraPantalla = nullptr; }

    // An A4 page with 10 mm unprintable margins, printed into a PDF file.
    void PreparaPdf(QPrinter& p)
    {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(fitxer);
        p.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                    QPageLayout::Millimeter));
    }

    static QString Eina(const QString& nom)
    {
        return QStandardPaths::findExecutable(nom);
    }

    QTemporaryDir dir;
    QString fitxer;
    tZ72GLOBInstancia glob;
};

// 190 mm of 210 printable: 190 / 25.4 * 1440 twips.
constexpr int AmpleImprimibleTwips = 10772;

TEST_F(ImprimirPantalla, LaGeometriaDeLaPaginaA4)
{
    QPrinter p(QPrinter::HighResolution);
    PreparaPdf(p);
    // The PDF device keeps its page in whole points: 10 mm come out as 28 points (560 twips).
    const QRect marges = DonaMargesNoImprimibles(p);
    for (int marge : {marges.left(), marges.top(), marges.right(), -marges.bottom()})
        EXPECT_NEAR(marge, 567, 10);
    const QRect r = DonaRectangleImatgeTwips(p);
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(r.top(), 0);
    // Printable width: the A4 width (11906 twips) less both margins.
    EXPECT_NEAR(r.width() + marges.left() + marges.right(), 11906, 10);
    EXPECT_NEAR(r.width(), AmpleImprimibleTwips, 20);
    EXPECT_EQ(r.height(), r.width() * 480 / -640);
}

TEST_F(ImprimirPantalla, AcceptarImprimeixUnaPaginaAmbLaImatgeAtotLAmple)
{
    const QString pdfinfo = Eina(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    auto* f = CreaFinestra<TZ72IMPPANF>(0, tZ72Opcions());
    ASSERT_FALSE(f->Image.isNull());
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        EXPECT_EQ(f->Image.size(), s->geometry().size());
    }
    f->Aceptar->click();
    EXPECT_EQ(f->result(), int(QDialog::Accepted));
    delete f;

    ASSERT_TRUE(QFile::exists(fitxer));
    int codi = -1;
    const QString info = testsupport::RunProgram(pdfinfo, {fitxer}, &codi);
    ASSERT_EQ(codi, 0) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    const QRegularExpressionMatch mida =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(mida.hasMatch()) << info.toStdString();
    EXPECT_NEAR(mida.captured(1).toDouble(), 595.28, 0.5);
    EXPECT_NEAR(mida.captured(2).toDouble(), 841.89, 0.5);

    // The picture's placed size, from its pixels and its resolution on the page.
    const QString pdfimages = Eina(QStringLiteral("pdfimages"));
    if (pdfimages.isEmpty())
        return;
    const QString llista = testsupport::RunProgram(pdfimages, {QStringLiteral("-list"), fitxer}, &codi);
    const QStringList linies = llista.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(linies.size(), 3) << llista.toStdString();
    const QStringList camps = linies.at(2).simplified().split(QLatin1Char(' '));
    ASSERT_GE(camps.size(), 14) << llista.toStdString();
    const double ample = camps.at(3).toDouble() / camps.at(12).toDouble();  // inches
    const double alt = camps.at(4).toDouble() / camps.at(13).toDouble();
    EXPECT_NEAR(ample, 190.0 / 25.4, 0.05);
    EXPECT_NEAR(alt, ample * 0.75, 0.05);
}

TEST_F(ImprimirPantalla, CancellarNoImprimeix)
{
    auto* f = CreaFinestra<TZ72IMPPANF>(0, tZ72Opcions());
    f->Cancelar->click();
    EXPECT_EQ(f->result(), int(QDialog::Rejected));
    delete f;
    EXPECT_FALSE(QFile::exists(fitxer));
}

TEST_F(ImprimirPantalla, NoSObreDuesVegades)
{
    int segona = -1;
    bool vista = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* f = qobject_cast<TZ72IMPPANF*>(QApplication::activeModalWidget());
        if (!f || vista)
            return;
        vista = true;
        segona = MostraImprimirPantalla();
        f->Cancelar->click();
    });
    vigia.start(5);
    EXPECT_EQ(MostraImprimirPantalla(), int(QDialog::Rejected));
    EXPECT_TRUE(vista);
    EXPECT_EQ(segona, 0);
    EXPECT_FALSE(QFile::exists(fitxer));
}

}  // namespace
