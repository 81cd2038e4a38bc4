// The work-orders window on every engine: the totals footer, compact and large; the customer's
// information after a delivery that leaves the risk over the credit limit; the risk following
// only the order on screen when another order is loaded between saves; and the lines' extra
// fields edited from button 2-line D and saved with the order.
#include "EmpresaProva.h"
#include "EnObrirModal.h"
#include "EsperaEvents.h"
#include "KD.Defs.ObreDocument.h"
#include "KD.Operacions.OrdresTreball.h"
#include "KD.Operacions.VECL6.h"
#include "RespostesMissatges.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.CampsExtra.Linia.h"
#include "Z72.CampsExtra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Separa.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
// An amount as the footer writes it, and a rate with one decimal.
QString I(const char* text) { return FormataImport(false, D(text)); }
QString P(const char* enters) { return U(enters) + DonaSeparadorDecimal() + U("0%"); }

class FinestraOrdresTreball : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_IVA1=21, I_IVA2=10, I_IVA3=4, I_DEC_PREC=2, I_DEC_CANT=2");
        context.EstableixEmpresaActual(U("2026"), U("0001"));
        context.RefrescaValorsTaulaINI();
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_CRED_CON,C_NUM_VEN,C_TARIFA,C_SER_FAC,C_CL_IVA) "
                "VALUES (7,'TALLERES SOL',0,0,0,'1','A','A')");
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_CRED_CON,C_NUM_VEN,C_TARIFA,C_SER_FAC,C_CL_IVA) "
                "VALUES (8,'SIN CREDITO',0,-1,0,'1','A','A')");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1) VALUES ('HORA','HORA DE TALLER',1,30)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1) VALUES ('LIBRO','MANUAL',2,10)");
    }
    // A new order with the customer and its lines (code, quantity), saved with the last button.
    TKDOTMF* Nova(qint64 client, std::initializer_list<std::pair<const char*, const char*>> linies)
    {
        auto* f = detall::ConstrueixFinestra<TKDOTMF>(nullptr, TKDOTMF::OperacioOrdresTreball, tZ72Opcions());
        f->resize(1024, 640);
        f->show();
        f->ObraTaules();
        f->CodiEnter();
        EXPECT_EQ(f->Estat(), etAlta);
        f->Client->setText(QString::number(client));
        EXPECT_TRUE(f->ClientValida(f->Client->text()));
        f->EntraLinies();
        int fila = 0;
        for (const auto& [codi, quantitat] : linies) {
            EXPECT_TRUE(f->EscriuCella(fila, otcCodi, U(codi)));
            EXPECT_TRUE(f->EscriuCella(fila, otcQuantitat, U(quantitat)));
            ++fila;
        }
        f->BotoFINClick();
        EXPECT_EQ(f->Estat(), etMostra);
        EXPECT_EQ(f->OTRPosicio(), poPeu);
        return f;
    }
    void Tanca(TKDOTMF* f)
    {
        f->TancaTaules();
        delete f;
    }
    QString Peu(TKDOTMF* f, const char* nom)
    {
        auto* l = f->PeuGridLIN->findChild<QLabel*>(U(nom));
        return l ? l->text().trimmed() : U("(none)");
    }
    bool Visible(TKDOTMF* f, const char* nom) { return f->PeuGridLIN->findChild<QLabel*>(U(nom))->isVisible(); }
    Money Riesgo(int c) { return VariantAMoneda(Valor("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=:c", {{"c", c}})); }
    void Carrega(TKDOTMF* f, qint64 numero)
    {
        f->PosaTotEnBlanc();
        f->Codi->setText(QString::number(numero));
        f->CodiEnter();
        ASSERT_EQ(f->Estat(), etMostra);
    }
};

TEST_P(FinestraOrdresTreball, TheFooterShowsTheTotalsOnOneRowOrABandPerRow)
{
    RespostesMissatges missatges;
    // 2 hours at 30 (21 %) and 3 manuals at 10 (10 %).
    TKDOTMF* f = Nova(7, {{"HORA", "2"}, {"LIBRO", "3"}});
    EXPECT_FALSE(f->PeuGran());
    EXPECT_EQ(Peu(f, "SumaC"), I("90"));
    EXPECT_EQ(Peu(f, "BaseC"), I("90"));
    EXPECT_EQ(Peu(f, "TotIvaC"), I("15.6"));
    EXPECT_EQ(Peu(f, "ImportTotal"), I("105.6"));
    EXPECT_FALSE(Visible(f, "SumaA"));
    EXPECT_FALSE(Visible(f, "BaseB"));
    // The VAT column's title reads whole: the customer's legend where it fits, else "IVA", the
    // legend its hint either way.
    auto* iva = f->PeuGridLIN->findChild<QLabel*>(U("LPeuIVA"));
    EXPECT_FALSE(iva->toolTip().isEmpty());
    EXPECT_TRUE(iva->text() == iva->toolTip() || iva->text() == U("IVA")) << iva->text().toStdString();
    EXPECT_LE(iva->fontMetrics().horizontalAdvance(iva->text()), iva->width()) << iva->text().toStdString();
    const int alcada = f->PeuGridLIN->height();

    f->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(f->Boto2LinC->isEnabled());
    f->Boto2LinC->click();
    QApplication::processEvents();
    EXPECT_TRUE(f->PeuGran());
    EXPECT_GT(f->PeuGridLIN->height(), alcada);
    // Type 1 on row A, type 2 on row B, each with its rate; row C unused.
    EXPECT_EQ(Peu(f, "SumaA"), I("60"));
    EXPECT_EQ(Peu(f, "BaseA"), I("60"));
    EXPECT_EQ(Peu(f, "IvaA"), P("21"));
    EXPECT_EQ(Peu(f, "TotIvaA"), I("12.6"));
    EXPECT_EQ(Peu(f, "SumaB"), I("30"));
    EXPECT_EQ(Peu(f, "IvaB"), P("10"));
    EXPECT_EQ(Peu(f, "TotIvaB"), I("3"));
    EXPECT_EQ(Peu(f, "SumaC"), "");
    EXPECT_EQ(Peu(f, "ImportTotal"), I("105.6"));
    EXPECT_TRUE(Visible(f, "SumaA"));
    EXPECT_TRUE(f->Acumulats().IVAaLineaPeuUsada[0]);
    EXPECT_TRUE(f->Acumulats().IVAaLineaPeuUsada[1]);
    EXPECT_FALSE(f->Acumulats().IVAaLineaPeuUsada[2]);
    f->Boto2LinC->click();
    QApplication::processEvents();
    EXPECT_FALSE(f->PeuGran());
    EXPECT_EQ(Peu(f, "BaseC"), I("90"));
    EXPECT_EQ(f->PeuGridLIN->height(), alcada);
    f->PeuGridLIN->grab().save(QDir::tempPath() + U("/quorva-kdotmf-peu.png"));
    Tanca(f);
    EXPECT_TRUE(missatges.Textos.isEmpty()) << missatges.Textos.join(u'|').toStdString();
}

TEST_P(FinestraOrdresTreball, ADeliveryOverTheCreditLimitShowsTheCustomersInformation)
{
    struct Cas {
        const char* nom;
        qint64 client;
        bool finestra;
    };
    for (const Cas& c : std::initializer_list<Cas>{{"a customer allowed no credit", 8, true},
                                                    {"a customer without a limit", 7, false}}) {
        SCOPED_TRACE(c.nom);
        RespostesMissatges missatges;
        TKDOTMF* f = Nova(c.client, {{"HORA", "1"}});
        QString titol, risc;
        EnObrir<TKDVECL6> informacio([&](TKDVECL6* w) {
            titol = w->Titol->text();
            risc = w->Riesgo->Caption().trimmed();
            w->Aceptar->click();
        });
        // Noted -> in progress -> finished -> delivered.
        for (int i = 0; i < 3; ++i) {
            if (i == 2) {
                EXPECT_FALSE(informacio.Fet());
            }
            f->Boto2LinAClick();
            QApplication::processEvents();
        }
        EXPECT_EQ(f->Store().EstatusOrdre, etOTRLliurada);
        EXPECT_EQ(informacio.Fet(), c.finestra);
        if (c.finestra) {
            EXPECT_EQ(titol, U("Información del Cliente"));
            EXPECT_EQ(risc, I("36.3"));
        }
        EXPECT_EQ(Riesgo(int(c.client)), D("36.30"));
        Tanca(f);
        EXPECT_TRUE(missatges.Textos.isEmpty()) << missatges.Textos.join(u'|').toStdString();
    }
}

// F2 at the foot of a closed order opens the document the order went into: its delivery note or
// its invoice, just after closing and when the order is read again (another day, say).
TEST_P(FinestraOrdresTreball, F2OpensTheClosedOrdersDocumentAlsoWhenTheOrderIsReadAgain)
{
    Executa("UPDATE KDINI SET I_NIF='B12345678', I_NIF_IMP='B12345678', I_DOMICIL='CALLE MAYOR 1', "
            "I_DOM_IMP='CALLE MAYOR 1'");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (0,'')");  // the section of the copied lines
    struct Cas {
        const char* nom;
        int sistema;        // the customer's billing system
        const char* canal;  // the document's channel
    };
    const Cas casos[] = {{"billed by delivery notes", 1, "C2"}, {"billed by invoices", 2, "C3"}};
    const auto abans = OnKDMostraProces;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa("UPDATE KDCLI SET C_SIS_FACT=:s WHERE C_NUMERO=7", {{"s", c.sistema}});
        RespostesMissatges missatges({}, U("Si"));
        QStringList oberts;
        OnKDMostraProces = [&oberts](bool vendes, const QString& canal, const QString& serie, const QString& numero,
                                     const QString& part) {
            oberts << QStringList({vendes ? U("V") : U("C"), canal, serie, numero, part}).join(u' ');
        };
        TKDOTMF* f = Nova(7, {{"HORA", "1"}});
        const qint64 ordre = f->Codi->text().toLongLong();
        for (int i = 0; i < 3; ++i)
            f->Boto2LinAClick();
        f->Boto2LinBClick();
        QApplication::processEvents();
        ASSERT_EQ(f->Store().EstatusOrdre, etOTRTancada) << missatges.Textos.join(u'|').toStdString();
        const QString numero = Valor("SELECT T_AF_NUM FROM KDOTR WHERE T_NUMERO=:n", {{"n", ordre}}).toString();
        const QString esperat = QStringList({U("V"), U(c.canal), U("A"), numero, U("7")}).join(u' ');
        f->BotoF2Click();
        Carrega(f, ordre);
        ASSERT_EQ(f->OTRPosicio(), poPeu);
        ASSERT_EQ(f->Store().EstatusOrdre, etOTRTancada);
        f->BotoF2Click();
        EXPECT_EQ(oberts, QStringList({esperat, esperat}));
        Tanca(f);
    }
    OnKDMostraProces = abans;
}

TEST_P(FinestraOrdresTreball, TheRiskFollowsOnlyTheOrderOnScreenWhenAnotherIsLoaded)
{
    RespostesMissatges missatges;
    TKDOTMF* f = Nova(7, {{"HORA", "1"}});  // 36.30
    const qint64 primera = TextAEnter64(f->Codi->text());
    for (int i = 0; i < 3; ++i)
        f->Boto2LinAClick();
    ASSERT_EQ(f->Store().EstatusOrdre, etOTRLliurada);
    EXPECT_EQ(Riesgo(7), D("36.30"));
    Tanca(f);

    // A second order of the same customer, saved and advanced: the first one's contribution stays.
    f = Nova(7, {{"HORA", "2"}});  // 72.60
    const qint64 segona = TextAEnter64(f->Codi->text());
    EXPECT_EQ(f->AcumRisc().left(10), U("7         "));
    EXPECT_TRUE(ImportAcumulatRisc(f->AcumRisc()).isZero());
    f->Boto2LinAClick();
    EXPECT_EQ(Riesgo(7), D("36.30"));
    // The first again: its snapshot is rebuilt on the load, so closing it takes out its own total.
    Carrega(f, primera);
    EXPECT_EQ(ImportAcumulatRisc(f->AcumRisc()), D("-36.3"));
    f->Boto2LinAClick();
    EXPECT_EQ(f->Store().EstatusOrdre, etOTRTancada);
    EXPECT_EQ(Riesgo(7), D("0"));
    // And the second, delivered now, adds its own.
    Carrega(f, segona);
    f->Boto2LinAClick();
    f->Boto2LinAClick();
    EXPECT_EQ(f->Store().EstatusOrdre, etOTRLliurada);
    EXPECT_EQ(Riesgo(7), D("72.60"));
    Tanca(f);
    EXPECT_TRUE(missatges.Textos.isEmpty()) << missatges.Textos.join(u'|').toStdString();
}

// The header's tax id, checked as it is left, by the rules of the customer's country (Spain's
// when the customer names none), and written back normalised.
TEST_P(FinestraOrdresTreball, TheTaxIdIsCheckedByTheCustomersCountryAndNormalised)
{
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_CRED_CON,C_NUM_VEN,C_TARIFA,C_SER_FAC,C_CL_IVA,C_CODPAIS) "
            "VALUES (9,'OFICINA LISBOA',0,0,0,'1','A','A','P')");
    RespostesMissatges missatges;
    auto* f = detall::ConstrueixFinestra<TKDOTMF>(nullptr, TKDOTMF::OperacioOrdresTreball, tZ72Opcions());
    f->show();
    f->ObraTaules();
    f->CodiEnter();
    ASSERT_EQ(f->Estat(), etAlta);
    ASSERT_EQ(f->NIF->TipusBoto(), TbVerificarNif);
    struct Cas {
        const char* nom;
        qint64 client;
        const char* text;
        bool accepta;
        const char* queda;
    } casos[] = {
        {"a blank one passes", 7, "", true, ""},
        {"a Spanish NIF is upper-cased", 7, "12345678z", true, "12345678Z"},
        {"a NIE", 7, "x1234567l", true, "X1234567L"},
        {"a company's CIF", 7, "A58818501", true, "A58818501"},
        {"a wrong control letter is refused as typed", 7, "12345678A", false, "12345678A"},
        {"a Portuguese number is no Spanish tax id", 7, "PT501964843", false, "PT501964843"},
        {"it is one for a customer in Portugal", 9, "PT501964843", true, "PT501964843"},
        {"a wrong Portuguese check digit", 9, "PT501964842", false, "PT501964842"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        f->Client->setText(QString::number(c.client));
        ASSERT_TRUE(f->ClientValida(f->Client->text()));
        QString t = U(c.text);
        EXPECT_EQ(f->NIFValida(t, false), c.accepta);
        EXPECT_EQ(t, U(c.queda));
        // The field itself, as it is left.
        f->NIF->setText(U(c.text));
        EXPECT_EQ(f->NIF->Valida(false), c.accepta);
        if (c.accepta) {
            EXPECT_EQ(f->NIF->text(), U(c.queda));
        }
    }
    EXPECT_TRUE(missatges.Textos.isEmpty()) << missatges.Textos.join(u'|').toStdString();

    // With messages, a Spanish number without its letter is offered the right one; taken, it stays.
    f->Client->setText(U("7"));
    ASSERT_TRUE(f->ClientValida(f->Client->text()));
    QStringList preguntes, avisos;
    SetQuestionHandler([&preguntes](const QuestionRequest& r) {
        preguntes << r.text;
        return int(mrYes);
    });
    SetInformationHandler([&avisos](const QString& text, const QString&) { avisos << text; });
    QString t = U("12345678");
    const bool deixa = f->NIFValida(t, true);
    // The check button (F3 is no search in the tax id): the check with messages, the field
    // written back.
    EXPECT_TRUE(testsupport::ActivaFinestra(f));
    f->NIF->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->OTRPosicio(), poCampsCapcalera);
    EXPECT_FALSE(f->BotoF3->isEnabled());
    f->NIF->setText(U("x1234567l"));
    ASSERT_NE(f->NIF->Boto(), nullptr);
    f->NIF->Boto()->click();
    SetQuestionHandler(nullptr);
    SetInformationHandler(nullptr);
    EXPECT_TRUE(deixa);
    EXPECT_EQ(t, U("12345678Z"));
    ASSERT_EQ(preguntes.size(), 1);
    EXPECT_TRUE(preguntes[0].contains(u'Z')) << preguntes[0].toStdString();
    EXPECT_EQ(f->NIF->text(), U("X1234567L"));
    EXPECT_EQ(avisos.size(), 1);
    Tanca(f);
}

// The company name shows on light red while the customer is blocked by the credit check, for a
// customer typed and for an order loaded; a cleared window or another customer takes it away.
TEST_P(FinestraOrdresTreball, TheCompanyNameShowsRedForACustomerBlockedByCredit)
{
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_CRED_CON,C_NUM_VEN,C_TARIFA,C_SER_FAC,C_CL_IVA) "
            "VALUES (10,'SOBRE EL LIMITE',150,-100,0,'1','A','A')");
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_CRED_CON,C_NUM_VEN,C_TARIFA,C_SER_FAC,C_CL_IVA) "
            "VALUES (11,'DENTRO DEL LIMITE',50,-100,0,'1','A','A')");
    RespostesMissatges missatges;
    const auto vermell = [](TKDOTMF* f) {
        TColor font = 0, fons = 0;
        f->Empresa->DonaColors(font, fons);
        return fons == 13684991;
    };
    auto* f = detall::ConstrueixFinestra<TKDOTMF>(nullptr, TKDOTMF::OperacioOrdresTreball, tZ72Opcions());
    f->resize(1024, 640);
    f->show();
    f->ObraTaules();
    f->CodiEnter();
    ASSERT_EQ(f->Estat(), etAlta);
    EXPECT_FALSE(vermell(f));
    struct Cas {
        const char* nom;
        qint64 client;
        bool bloquejat;
    } casos[] = {
        {"allowed no credit", 8, true},   {"no limit", 7, false},
        {"risk over its limit", 10, true}, {"risk within its limit", 11, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        f->Client->setText(QString::number(c.client));
        ASSERT_TRUE(f->ClientValida(f->Client->text()));
        EXPECT_EQ(f->ClientBloquejatPerCredit(), c.bloquejat);
        EXPECT_EQ(vermell(f), c.bloquejat);
    }
    Tanca(f);
    // A stored order of the blocked customer, loaded.
    f = Nova(8, {{"HORA", "1"}});
    const qint64 numero = TextAEnter64(f->Codi->text());
    f->PosaTotEnBlanc();
    EXPECT_FALSE(vermell(f));
    Carrega(f, numero);
    EXPECT_TRUE(vermell(f));
    EXPECT_EQ(f->Empresa->text(), U("SIN CREDITO"));
    Tanca(f);
    EXPECT_TRUE(missatges.Textos.isEmpty()) << missatges.Textos.join(u'|').toStdString();
}

TEST_P(FinestraOrdresTreball, TheLinesExtraFieldsAreEditedFromTheFooterAndSavedWithTheOrder)
{
    RespostesMissatges missatges;
    {
        // Without extra fields the button stays off.
        TKDOTMF* f = Nova(7, {{"HORA", "1"}});
        f->RefrescaBotonsSegonsPosicio();
        EXPECT_FALSE(f->Boto2LinD->isEnabled());
        Tanca(f);
    }
    CarregaCampsExtraTaules(context);
    tZ72cExtraControls* model = context.Taules[size_t(context.QuinaTaulaEs(U("KDLIN")))].cExtraControls.get();
    ASSERT_NE(model, nullptr);
    const QByteArray layout = "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD>"
                              "<defcampo><nombre>LOTE</nombre><tipo>A</tipo><longitud>10</longitud></defcampo>"
                              "</estructuraBD><hoja><nombre>Datos de la línea</nombre>"
                              "<editor><x>120</x><y>10</y><campo>LOTE</campo></editor></hoja></c_extra>";
    const tZ72ResultatCampsExtra r = ImportaCampsExtra(*model, layout, &context);
    ASSERT_TRUE(r.Correcte()) << r.Error.toStdString();

    TKDOTMF* f = Nova(7, {{"HORA", "1"}, {"LIBRO", "2"}});
    const QString numero = f->Codi->text();
    f->RefrescaBotonsSegonsPosicio();
    ASSERT_TRUE(f->Boto2LinD->isEnabled());
    QString abans;
    EnObrir<tZ72MantaF> dialeg([&](tZ72MantaF* d) {
        auto* lot = d->findChild<tZ72Edit*>(U("CAMPO_EXTRA_LOTE"));
        if (!lot) {
            ADD_FAILURE() << "no LOTE field in the line dialog";
            d->done(mrCancel);
            return;
        }
        abans = lot->text().trimmed();
        lot->setText(U("L-2026-07"));
        d->BotoINTClick();
    });
    f->Boto2LinD->click();
    QApplication::processEvents();
    EXPECT_TRUE(dialeg.Fet());
    EXPECT_EQ(abans, U(""));
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_TRUE(f->Store().HiHaContingutCampsAfegits);
    dal::Query q(Empresa(), U("SELECT LOTE FROM KDLIN WHERE L_CANAL='C5' AND L_NUM_DOC=:n ORDER BY L_LINEA"));
    q.SetParam(U("n"), numero.toLongLong());
    QStringList lots;
    ASSERT_TRUE(q.Open());
    for (; !q.Eof(); q.Next())
        lots << q.Value(0).toString().trimmed();
    q.Close();
    Empresa().Commit();
    EXPECT_EQ(lots, QStringList({U("L-2026-07"), U("L-2026-07")}));
    // Loaded again: the content is known, and the dialog shows the stored lot.
    Carrega(f, numero.toLongLong());
    EXPECT_TRUE(f->Store().HiHaContingutCampsAfegits);
    QString mostrat;
    EnObrir<tZ72MantaF> segon([&](tZ72MantaF* d) {
        if (auto* lot = d->findChild<tZ72Edit*>(U("CAMPO_EXTRA_LOTE")))
            mostrat = lot->text().trimmed();
        d->done(mrCancel);
    });
    f->RefrescaBotonsSegonsPosicio();
    f->Boto2LinD->click();
    QApplication::processEvents();
    EXPECT_TRUE(segon.Fet());
    EXPECT_EQ(mostrat, U("L-2026-07"));
    Tanca(f);
    EXPECT_TRUE(missatges.Textos.isEmpty()) << missatges.Textos.join(u'|').toStdString();
}

// A price typed on an order is read one way, the company's setting for the customer's price level:
// VAT included or not. The footer, the price stored (always net), the order read again, and the
// delivery note or the invoice it is closed into all carry the amounts the user typed.
TEST_P(FinestraOrdresTreball, APriceTypedStaysAsTypedThroughTheSaveTheReloadAndItsDocument)
{
    Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (0,'')");
    struct Cas {
        const char* ivaInclos;
        int sistema;        // the customer's billing system: 1 delivery notes, 2 invoices
        const char* canal;  // the document it closes into
        const char *base, *iva, *total, *net;
    };
    // Two manuals at 20 (10 % VAT).
    const Cas casos[] = {{"S", 2, "C3", "36.36", "3.64", "40", "18.1818"},
                         {"S", 1, "C2", "36.36", "3.64", "40", "18.1818"},
                         {"N", 2, "C3", "40", "4", "44", "20"},
                         {"N", 1, "C2", "40", "4", "44", "20"}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.ivaInclos) + " " + c.canal);
        Executa("UPDATE KDINI SET I_IVA_INC=:i, I_DEC_MON=2", {{"i", U(c.ivaInclos)}});
        Executa("UPDATE KDCLI SET C_SIS_FACT=:s, C_FOR_PAGO='0000000' WHERE C_NUMERO=7", {{"s", c.sistema}});
        context.RefrescaValorsTaulaINI();
        RespostesMissatges missatges({}, U("Si"));
        auto* f = detall::ConstrueixFinestra<TKDOTMF>(nullptr, TKDOTMF::OperacioOrdresTreball, tZ72Opcions());
        f->resize(1024, 640);
        f->show();
        f->ObraTaules();
        f->CodiEnter();
        f->Client->setText(U("7"));
        ASSERT_TRUE(f->ClientValida(f->Client->text()));
        f->EntraLinies();
        ASSERT_TRUE(f->EscriuCella(0, otcCodi, U("LIBRO")));
        ASSERT_TRUE(f->EscriuCella(0, otcQuantitat, U("2")));
        ASSERT_TRUE(f->EscriuCella(0, otcPreu, U("20")));
        EXPECT_EQ(Peu(f, "BaseC"), I(c.base));
        EXPECT_EQ(Peu(f, "TotIvaC"), I(c.iva));
        EXPECT_EQ(Peu(f, "ImportTotal"), I(c.total));
        f->BotoFINClick();
        ASSERT_EQ(f->Estat(), etMostra);
        const qint64 ordre = f->Codi->text().toLongLong();
        EXPECT_EQ(MonedaATextAmbPunt(VariantAMoneda(Valor(
                      "SELECT L_P_UNIT FROM KDLIN WHERE L_CANAL='C5' AND L_NUM_DOC=:n AND L_CODIGO='LIBRO'", {{"n", ordre}}))),
                  U(c.net));
        // Read again, as another day would.
        Carrega(f, ordre);
        EXPECT_EQ(TextAMoneda(f->Linies().Cella(otcPreu, 0)), D("20"));
        EXPECT_EQ(Peu(f, "ImportTotal"), I(c.total));
        // Noted -> in progress -> finished -> delivered, then closed into its document.
        for (int i = 0; i < 3; ++i)
            f->Boto2LinAClick();
        f->Boto2LinBClick();
        QApplication::processEvents();
        ASSERT_EQ(f->Store().EstatusOrdre, etOTRTancada) << missatges.Textos.join(u'|').toStdString();
        const QVariant numero = Valor("SELECT T_AF_NUM FROM KDOTR WHERE T_NUMERO=:n", {{"n", ordre}});
        // The closing says which document it made.
        const QString document = U(c.canal) == U("C3") ? U("la factura") : U("el albarán");
        EXPECT_EQ(missatges.Textos.value(missatges.Textos.size() - 1),
                  U("La orden %1 se ha cerrado en %2 A/%3.").arg(ordre).arg(document, numero.toString()));
        EXPECT_EQ(MonedaATextAmbPunt(VariantAMoneda(Valor("SELECT L_P_UNIT FROM KDLIN WHERE L_CANAL=:c AND "
                                                          "L_NUM_DOC=:n AND L_CODIGO='LIBRO'",
                                                          {{"c", U(c.canal)}, {"n", numero}}))),
                  U(c.net));
        if (U(c.canal) == U("C3")) {
            EXPECT_EQ(MonedaATextAmbPunt(VariantAMoneda(
                          Valor("SELECT F_TOTAL FROM KDFAC WHERE F_CANAL='C' AND F_NUM_FAC=:n", {{"n", numero}}))),
                      U(c.total));
            EXPECT_EQ(MonedaATextAmbPunt(VariantAMoneda(Valor(
                          "SELECT F_B_IMPO1+F_B_IMPO2+F_B_IMPO3 FROM KDFAC WHERE F_CANAL='C' AND F_NUM_FAC=:n",
                          {{"n", numero}}))),
                      U(c.base));
        }
        Tanca(f);
    }
}

EMPRESA_PROVA_MOTORS(FinestraOrdresTreball);

}  // namespace
