// The manufacturing-orders window on every engine. F2 at the button bar: with the report's right
// the order is printed to PDF and handed to correspondence addressed to its customer; without it
// the correspondence window opens; without the correspondence right F2 is off. F4 clicked with
// the mouse prints the order on screen, and with Ctrl held on that click opens the orders
// report's full dialog.
#include "EmpresaProva.h"
#include "EnObrirModal.h"
#include "KD.Operacions.Fabricacio.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Main.Correspondencia.h"
#include "Z72.Finestres.h"
#include "Z72.LlistesDef.Destins.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

class FinestraFabricacio : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_DEC_PREC=2, I_DEC_CANT=2");
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (45,'PANADERIA SOL',0)");
        for (const char* codi : {"PAN", "BOLLO", "HARINA", "SAL"})
            Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_ESCAND) VALUES (:c,:c,'S')", {{"c", L(codi)}});
        Ordre(123, 45, "PAN");
        Component(123, 1, "HARINA");
        Component(123, 2, "SAL");
        Ordre(124, 0, "BOLLO");
        Component(124, 1, "HARINA");
        fEnviament = DestinsLlista().EnviaCorrespondencia;
        fFinestra = OnMostraCorrespondencia();
    }
    void TearDown() override
    {
        DestinsLlista().EnviaCorrespondencia = fEnviament;
        OnMostraCorrespondencia() = fFinestra;
        EmpresaProva::TearDown();
    }
    void Ordre(int n, int client, const char* codi)
    {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_FECH_ENT,"
                "L_TIPO_IVA,L_FECH_DOC,L_ALMACEN_E,L_P_UNIT,L_DTO,L_ST_STOCK,L_USUARIO) VALUES "
                "('OC','A',:n,1,:cli,:c,:c,10,:e,3,:e,0,0,0,0,'X')",
                {{"n", n}, {"cli", client ? QVariant(client) : QVariant(QMetaType::fromType<int>())}, {"c", L(codi)},
                 {"e", QDate(2026, 3, 20)}});
    }
    void Component(int n, int linia, const char* codi)
    {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_TIPO_IVA,"
                "L_FECH_DOC,L_ALMACEN_S,L_P_UNIT,L_DTO,L_DTO_GEN,L_ST_STOCK,L_USUARIO) VALUES "
                "('OS','A',:n,:l,:c,:c,2,1,:d,0,3,0,1,0,'X')",
                {{"n", n}, {"l", linia}, {"c", L(codi)}, {"d", QDate(2026, 3, 1)}});
    }
    std::function<void(const tZ72EnviamentCorrespondencia&)> fEnviament;
    std::function<void()> fFinestra;
};

TEST_P(FinestraFabricacio, F2SendsThePrintedOrderToCorrespondenceOrOpensIt)
{
    struct Cas {
        const char* nom;
        int ordre;
        int senseDret;  // the operation the user may not use (0: none)
        bool f2;        // F2 enabled at the button bar
        int destinatari;  // the sending's recipient (-1: none); 0: nothing sent
        bool finestra;    // the correspondence window opened instead
    };
    const Cas casos[] = {
        {"every right: the order to its customer", 123, 0, true, 45, false},
        {"an order without customer: no recipient", 124, 0, true, -1, false},
        {"no right to the report: the window", 123, TKDFAGO::OperacioInformeFabricacio, true, 0, true},
        {"no right to correspondence: F2 off", 123, TKDFAGO::OperacioCorrespondencia, false, 0, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const int senseDret = c.senseDret;
        SetConsultaNivellAcces([senseDret](int codi) { return codi == senseDret ? AcNingun : AcTotal; });
        QList<tZ72EnviamentCorrespondencia> enviats;
        DestinsLlista().EnviaCorrespondencia = [&](const tZ72EnviamentCorrespondencia& m) { enviats << m; };
        int finestres = 0;
        OnMostraCorrespondencia() = [&] { ++finestres; };
        RespostesMissatges missatges;

        auto* f = detall::ConstrueixFinestra<TKDFAGO>(nullptr, TKDFAGO::OperacioFabricacio, tZ72Opcions());
        f->resize(1024, 600);
        f->show();
        f->ObraTaules();
        f->Codi->setText(QString::number(c.ordre));
        ASSERT_TRUE(f->CodiValida(f->Codi->text()));
        ASSERT_EQ(f->Estat(), etMostra);
        f->RefrescaBotonsSegonsPosicio();
        EXPECT_EQ(f->BotoF2->isEnabled(), c.f2);
        if (c.f2)
            f->BotoF2->click();
        QApplication::processEvents();
        EXPECT_EQ(f->BotoF2->TagNumEnllac(), 0);
        f->TancaTaules();
        delete f;

        EXPECT_TRUE(missatges.Textos.isEmpty()) << missatges.Textos.join(u'|').toStdString();
        EXPECT_EQ(finestres, c.finestra ? 1 : 0);
        ASSERT_EQ(enviats.size(), c.destinatari != 0 ? 1 : 0);
        if (enviats.isEmpty())
            continue;
        const tZ72EnviamentCorrespondencia& m = enviats.first();
        EXPECT_EQ(m.NumDestinatari, c.destinatari);
        if (c.destinatari > 0)
            EXPECT_EQ(m.NumTaula, context.QuinaTaulaEs(L("KDCLI")));
        EXPECT_TRUE(m.Assumpte.endsWith(QString::number(c.ordre))) << m.Assumpte.toStdString();
        ASSERT_EQ(m.Adjunts.size(), 1);
        ASSERT_EQ(m.Adjunts.first().Fitxers.size(), 1);
        const QString pdf = m.Adjunts.first().Fitxers.first().NomDisc;
        const QString text = testsupport::RunProgram(L("pdftotext"), {L("-layout"), pdf, L("-")});
        QFile::remove(pdf);
        // The order as the window prints it: its header and its components, no other order.
        EXPECT_TRUE(text.contains(QStringLiteral("Orden %1").arg(c.ordre))) << text.toStdString();
        EXPECT_TRUE(text.contains(L("HARINA"))) << text.toStdString();
        EXPECT_EQ(text.contains(L("PANADERIA SOL")), c.destinatari > 0) << text.toStdString();
        EXPECT_FALSE(text.contains(c.ordre == 123 ? L("BOLLO") : L("PAN PAN"))) << text.toStdString();
    }
}

TEST_P(FinestraFabricacio, F4ClickedWithCtrlOpensTheFullDialog)
{
    struct Cas {
        const char* nom;
        Qt::KeyboardModifiers tecles;
        bool complet;
    };
    const Cas casos[] = {
        {"a plain click: the order on screen", Qt::NoModifier, false},
        {"Ctrl held on the click: every order", Qt::ControlModifier, true},
    };
    auto* f = detall::ConstrueixFinestra<TKDFAGO>(nullptr, TKDFAGO::OperacioFabricacio, tZ72Opcions());
    f->resize(1024, 600);
    f->show();
    f->ObraTaules();
    f->Codi->setText(L("123"));
    ASSERT_TRUE(f->CodiValida(f->Codi->text()));
    f->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(f->BotoF4->isEnabled());
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        QString titol;
        bool seleccio = false;
        EnObrir<TZ72LISRF> dialeg([&](TZ72LISRF* d) {
            titol = d->windowTitle();
            seleccio = d->findChild<QWidget*>(L("Seleccion")) != nullptr;
            d->BotoESC->click();
        });
        QTest::mouseClick(f->BotoF4, Qt::LeftButton, c.tecles);
        EXPECT_TRUE(dialeg.Fet());
        EXPECT_EQ(seleccio, c.complet);
        EXPECT_EQ(titol, c.complet ? L("Listado de órdenes de fabricación") : f->windowTitle());
        EXPECT_EQ(f->Estat(), etMostra);
    }
    f->TancaTaules();
    delete f;
}

EMPRESA_PROVA_MOTORS(FinestraFabricacio);

}  // namespace
