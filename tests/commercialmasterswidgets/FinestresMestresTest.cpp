// The master-file windows on a company of each engine: each opens on its table and shows its
// record; a section typed with no number takes the next one; every window is grabbed to an
// image for a look.
#include "EmpresaProva.h"
#include "EsperaEvents.h"
#include "KD.Defs.Funcions.h"
#include "KD.Mestres.DadesInicials.h"
#include "KD.Operacions.MantenimentINI.h"
#include "KD.Operacions.MantenimentMCB.h"
#include "KD.Operacions.MantenimentSEC.h"
#include "KD.Operacions.MantenimentVEN.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Correu.Annexos.h"
#include "Z72.Correu.FinestraAnnexes.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Acces.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <functional>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using empresaprova::EmpresaProva;

namespace {

// Accepts the first row of the search window that F3 opens; keeps its table and row count.
struct AcceptaRecerca {
    AcceptaRecerca()
    {
        QTimer::singleShot(0, [this] {
            TZ72FinestraBuscar* w = nullptr;
            if (!testsupport::Espera([&w] {
                    return (w = qobject_cast<TZ72FinestraBuscar*>(QApplication::activeModalWidget())) != nullptr;
                }, 5000)) {
                ADD_FAILURE() << "no search window came up";
                return;
            }
            EXPECT_TRUE(testsupport::Espera([w] { return w->DBGrid->Model()->Active(); }, 5000))
                << "the search window's grid did not open";
            Taula = w->TaulaActual;
            Files = w->DBGrid->Model()->ComptaExacte();
            w->BotoSpeedINTClick();
        });
    }
    QString Taula;
    int Files = -1;
};

class FinestresMestres : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, 'General')");
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (200, 'Bebidas')");
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (998, 'Varios')");
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE) VALUES ('EF', 'Efectivo')");
        context.EstableixEmpresaActual("2026", "0001");
    }

    template <class F>
    F* Obre(int operacio)
    {
        auto* f = new F(nullptr, operacio, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(1024, 720);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        return f;
    }

    void Captura(QWidget* f, const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", QDir::tempPath());
        f->grab().save(QDir(dir).filePath(nom + QStringLiteral(".png")));
    }
};

// In a window 1024 pixels wide each master's frame stays inside its page, and the sections' own fields line
// up with the number and name the maintenance window puts above them.
TEST_P(FinestresMestres, FramesFitA1024WindowAndTheSectionsFieldsLineUp)
{
    const auto dins = [](TZ72MANTRF* f) {
        QWidget* pagina = f->PanellPrincipal->parentWidget();
        const QRect marc(f->MarcGeneral->mapTo(pagina, QPoint(0, 0)), f->MarcGeneral->size());
        return pagina->rect().contains(marc) ? QString()
                                             : QStringLiteral("frame %1..%2 on a page %3 wide")
                                                   .arg(marc.left())
                                                   .arg(marc.right())
                                                   .arg(pagina->width());
    };
    {
        std::unique_ptr<TKDVNMF> f(Obre<TKDVNMF>(OperacioVenedors));
        EXPECT_EQ(dins(f.get()).toStdString(), "") << "agents";
    }
    {
        std::unique_ptr<TKDMCMF> f(Obre<TKDMCMF>(OperacioMitjansCobrament));
        EXPECT_EQ(dins(f.get()).toStdString(), "") << "payment means";
    }
    std::unique_ptr<TKDSEMF> f(Obre<TKDSEMF>(OperacioSeccions));
    EXPECT_EQ(dins(f.get()).toStdString(), "") << "sections";
    for (const char* nom : {"LNumDep", "LOBSERVAC", "LClauSeleccio"}) {
        auto* l = f->PanellPrincipal->findChild<QWidget*>(QLatin1String(nom));
        ASSERT_NE(l, nullptr) << nom;
        EXPECT_EQ(l->x(), f->LabelCodi->x()) << nom;
    }
    for (const char* nom : {"NumDep", "OBSERVAC", "ClauSeleccio"}) {
        auto* e = f->PanellPrincipal->findChild<QWidget*>(QLatin1String(nom));
        ASSERT_NE(e, nullptr) << nom;
        EXPECT_EQ(e->x(), f->Codi->x()) << nom;
    }
}

TEST_P(FinestresMestres, SectionsNumberAndShowTheDepartment)
{
    std::unique_ptr<TKDSEMF> f(Obre<TKDSEMF>(OperacioSeccions));
    f->Codi->setFocus();
    f->Codi->setText(QString());
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDSEC WHERE S_NUMERO=999").toInt(), 1);
    {
        // With 999 taken a blank number fails at once (lower free numbers are not searched) and
        // the last section is shown.
        f.reset(Obre<TKDSEMF>(OperacioSeccions));
        RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
        f->Codi->setFocus();
        f->Codi->setText(QString());
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDSEC").toInt(), 4);
        EXPECT_EQ(f->Codi->text().trimmed(), "999");
    }
    f.reset(Obre<TKDSEMF>(OperacioSeccions));
    f->Codi->setFocus();
    f->Codi->setText("200");
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    EXPECT_EQ(f->Descrip->text().trimmed(), "Bebidas");
    Captura(f.get(), "seccions");
    f->PageControl->setCurrentWidget(f->FullOpcions);
    Processa();
    Captura(f.get(), "seccions-opcions");
}

TEST_P(FinestresMestres, SectionSavesItsSpecialDiscountsWithTheRecord)
{
    Executa("UPDATE KDINI SET I_PREC_ESP='S'");
    context.RefrescaValorsTaulaINI();
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (12, 'Casa Pepe')");
    std::unique_ptr<TKDSEMF> f(Obre<TKDSEMF>(OperacioSeccions));
    f->Codi->setFocus();
    f->Codi->setText("200");
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    ASSERT_TRUE(f->PreusEspecials->isVisibleTo(f.get()) || !f->PreusEspecials->isHidden());
    auto posa = [&](int fila, int col, const QString& v) {
        if (f->PreusEspecials->rowCount() <= fila)
            f->PreusEspecials->setRowCount(fila + 1);
        f->PreusEspecials->setItem(fila, col, new QTableWidgetItem(v));
    };
    posa(0, 0, "C");
    posa(0, 1, "12");
    posa(0, 3, "5");
    EXPECT_EQ(f->PreusEspecials->item(0, 2)->text(), "Casa Pepe");
    f->Descrip->setText("Bebidas y refrescos");
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    EXPECT_EQ(Valor("SELECT Q_NUM_CLI FROM KDAPE WHERE Q_SECCION=200").toInt(), 12);
    EXPECT_EQ(Valor("SELECT S_NOMBRE FROM KDSEC WHERE S_NUMERO=200").toString().trimmed(), "Bebidas y refrescos");

    // A duplicate row: neither the discounts nor the record are saved.
    posa(1, 0, "C");
    posa(1, 1, "12");
    posa(1, 3, "7");
    f->Descrip->setText("Otro nombre");
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    EXPECT_NE(f->GravaModificacions(false, false), mrYes);
    EXPECT_FALSE(respostes.Textos.isEmpty());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_SECCION=200").toInt(), 1);
    EXPECT_EQ(Valor("SELECT S_NOMBRE FROM KDSEC WHERE S_NUMERO=200").toString().trimmed(), "Bebidas y refrescos");
}

TEST_P(FinestresMestres, NoFreeAgentNumberShowsTheLastAgent)
{
    Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE) VALUES (98, 'Penúltimo')");
    std::unique_ptr<TKDVNMF> f(Obre<TKDVNMF>(OperacioVenedors));
    f->Codi->setFocus();
    f->Codi->setText(QString());
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDVEN WHERE V_NUMERO=99").toInt(), 1);

    std::unique_ptr<TKDVNMF> g(Obre<TKDVNMF>(OperacioVenedors));
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    g->Codi->setFocus();
    g->Codi->setText(QString());
    QTest::keyClick(g->Codi, Qt::Key_Return);
    Processa();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDVEN").toInt(), 3);
    EXPECT_EQ(g->Codi->text().trimmed(), "99");
}

// A value refused when its field is left is not saved by a click on the confirm button (the
// refusal came from the focus moving to the button): the save checks it again, keeps every
// typed value and goes back to the field. Corrected, it is saved. (The section's formula is the
// sale unit price: the sale price formulas open only on a section with a kitchen family.)
TEST_P(FinestresMestres, AValueRefusedOnLeavingIsNotSavedByAClick)
{
    Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE) VALUES (5, 'Ana')");
    struct Cas {
        const char* nom;
        std::function<QWidget*()> obre;
        const char* codi;
        const char* camp;
        const char* pagina;  // the page of the field; empty: the main one
        const char* dolent;
        const char* bo;
        const char* consulta;
    };
    const Cas casos[] = {
        {"waiter's tax id", [this] { return Obre<TKDVNMF>(OperacioVenedors); }, "5", "NIF", "", "12345678A", "12345678Z",
         "SELECT V_NIF FROM KDVEN WHERE V_NUMERO=5"},
        {"section's price formula", [this] { return Obre<TKDSEMF>(OperacioSeccions); }, "200", "FOR_PUNIT", "FullOpcions",
         "1 +* ; DROP", "A_P_COMPRA*2", "SELECT S_FORPUNIT FROM KDSEC WHERE S_NUMERO=200"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        std::unique_ptr<QWidget> w(c.obre());
        auto* f = qobject_cast<TZ72MANTRF*>(w.get());
        ASSERT_NE(f, nullptr);
        f->Codi->setFocus();
        f->Codi->setText(QString::fromLatin1(c.codi));
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        ASSERT_EQ(f->Estat(), etMostra);
        if (*c.pagina) {
            f->PageControl->setCurrentWidget(f->findChild<QWidget*>(QString::fromLatin1(c.pagina)));
            Processa();
        }
        auto* camp = f->findChild<tZ72Edit*>(QString::fromLatin1(c.camp));
        ASSERT_NE(camp, nullptr);
        ASSERT_TRUE(camp->isEnabled());
        camp->setFocus();
        Processa();
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(camp))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        f->Descrip->setText(QStringLiteral("Cambiado"));
        QTest::keyClicks(camp, QString::fromLatin1(c.dolent));
        {
            // The tax id check offers the right letter: declined.
            SetQuestionHandler([](const QuestionRequest&) { return int(mrNo); });
            RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
            QTest::mouseClick(f->BotoINT, Qt::LeftButton);
            Processa();
            Processa();
            SetQuestionHandler(nullptr);
        }
        EXPECT_TRUE(Valor(QString::fromLatin1(c.consulta)).toString().trimmed().isEmpty());
        EXPECT_EQ(camp->text().trimmed(), QString::fromLatin1(c.dolent).trimmed());
        EXPECT_EQ(f->Descrip->text().trimmed(), QStringLiteral("Cambiado"));
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(camp));
        // Corrected, the record is saved with it.
        camp->selectAll();
        QTest::keyClicks(camp, QString::fromLatin1(c.bo));
        {
            RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
            f->BotoFINClick();
            Processa();
        }
        EXPECT_EQ(Valor(QString::fromLatin1(c.consulta)).toString().trimmed(), QString::fromLatin1(c.bo));
    }
}

// F3 in the empty sections window with nothing typed opens the search window over the
// sections; the one chosen is shown.
TEST_P(FinestresMestres, F3InTheEmptyWindowSearchesTheSections)
{
    std::unique_ptr<TKDSEMF> f(Obre<TKDSEMF>(OperacioSeccions));
    f->Codi->setFocus();
    Processa();
    ASSERT_EQ(f->Estat(), etBuit);
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    AcceptaRecerca recerca;
    int tecla = Qt::Key_F3;
    f->FormKeyDown(tecla, Qt::NoModifier);
    Processa();
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(" | ").toStdString();
    EXPECT_EQ(recerca.Taula, "KDSEC");
    EXPECT_EQ(recerca.Files, 3);
    ASSERT_EQ(f->Estat(), etMostra);
    const QString numero = f->Codi->TextSenseFormat().trimmed();
    EXPECT_EQ(f->Descrip->text().trimmed(),
              Valor("SELECT S_NOMBRE FROM KDSEC WHERE S_NUMERO=" + QString::number(numero.toInt())).toString().trimmed());
}

TEST_P(FinestresMestres, CommissionsCopiedAndClearedByTheKind)
{
    Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE, V_TIP_COM) VALUES (5, 'Ana', 1)");
    std::unique_ptr<TKDVNMF> f(Obre<TKDVNMF>(OperacioVenedors));
    f->Codi->setFocus();
    f->Codi->setText("5");
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    auto* primer = f->findChild<tZ72Edit*>("COM_MAR1");
    auto* darrer = f->findChild<tZ72Edit*>("COM_MAR9");
    ASSERT_TRUE(primer && darrer);
    ASSERT_TRUE(primer->isEnabled());
    primer->setFocus();
    Processa();
    primer->SetTextSenseFormat("2,5");
    f->Boto2LinA->click();
    Processa();
    EXPECT_EQ(darrer->TextSenseFormat(), primer->TextSenseFormat());
    EXPECT_EQ(f->GravaModificacions(false, true), mrYes);
    EXPECT_EQ(VariantAMoneda(Valor("SELECT V_COM_MAR9 FROM KDVEN WHERE V_NUMERO=5")).toDouble(), 2.5);

    // Kind 0: the nine percentages emptied and disabled.
    auto* tipus = f->findChild<QComboBox*>("ComboTipoComision");
    ASSERT_TRUE(tipus);
    tipus->setCurrentIndex(0);
    emit tipus->activated(0);
    Processa();
    EXPECT_FALSE(darrer->isEnabled());
    EXPECT_TRUE(darrer->TextSenseFormat().trimmed().isEmpty() || TextAMoneda(darrer->TextSenseFormat()).isZero());
}

// The agent's document language: hidden while the company describes in one language; with several, shown,
// saved, and looked up with F3 in the company's own list of languages.
TEST_P(FinestresMestres, AgentLanguageShownWithSeveralLanguagesAndLookedUp)
{
    Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE) VALUES (5, 'Ana')");
    {
        Executa("UPDATE KDINI SET I_IDIOMAS='N'");
        context.RefrescaValorsTaulaINI();
        std::unique_ptr<TKDVNMF> f(Obre<TKDVNMF>(OperacioVenedors));
        auto* idioma = f->findChild<tZ72Edit*>("IDIOMA");
        ASSERT_TRUE(idioma);
        EXPECT_FALSE(idioma->isVisibleTo(f.get()));
        auto* etiqueta = f->findChild<QWidget*>("LIDIOMA");
        ASSERT_TRUE(etiqueta);
        EXPECT_FALSE(etiqueta->isVisibleTo(f.get()));
    }
    Executa("UPDATE KDINI SET I_IDIOMAS='S', I_IDIOMA1='ES', I_IDIOMA2='EN', I_IDIOMA3=''");
    context.RefrescaValorsTaulaINI();
    std::unique_ptr<TKDVNMF> f(Obre<TKDVNMF>(OperacioVenedors));
    auto* idioma = f->findChild<tZ72Edit*>("IDIOMA");
    ASSERT_TRUE(idioma);
    EXPECT_TRUE(idioma->isVisibleTo(f.get()));
    EXPECT_TRUE(idioma->isEnabled());
    f->Codi->setFocus();
    f->Codi->setText("5");
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    ASSERT_EQ(f->Estat(), etMostra);
    idioma->setFocus();
    idioma->setText("2");
    EXPECT_EQ(f->GravaModificacions(false, true), mrYes);
    EXPECT_EQ(Valor("SELECT V_IDIOMA FROM KDVEN WHERE V_NUMERO=5").toInt(), 2);

    // F3 lists "no language" and the two set up, standing on the language typed; the row chosen goes
    // back into the field.
    idioma->setFocus();
    idioma->setText("1");
    Processa();
    f->RefrescaBotonsSegonsPosicio();
    EXPECT_EQ(f->CodiRecercaF3(), 10049);
    EXPECT_TRUE(f->BotoF3->isEnabled());
    AcceptaRecerca recerca;
    QTest::keyClick(idioma, Qt::Key_F3);
    Processa();
    EXPECT_EQ(recerca.Files, 3);
    EXPECT_EQ(idioma->text().trimmed(), "1");
}

TEST_P(FinestresMestres, SavedInitialDataReachTheSettingsCache)
{
    Executa("UPDATE KDINI SET I_EMPRESA='Bar Prova', I_IVA1=21");
    context.RefrescaValorsTaulaINI();
    std::unique_ptr<TKDDatosInicialesMFF> f(Obre<TKDDatosInicialesMFF>(OperacioDadesInicials));
    auto* iva = f->findChild<tZ72Edit*>("IVA1");
    ASSERT_TRUE(iva);
    EXPECT_EQ(TextAMoneda(iva->TextSenseFormat().trimmed()).toDouble(), 21.0) << iva->TextSenseFormat().toStdString();
    iva->setFocus();
    iva->setText("10");
    EXPECT_EQ(f->GravaModificacions(false, true), mrYes);
    EXPECT_EQ(VariantAMoneda(Valor("SELECT I_IVA1 FROM KDINI")).toDouble(), 10.0);
    EXPECT_EQ(VariantAMoneda(context.ValorINI("I_IVA1")).toDouble(), 10.0);
    f->PageControl->setCurrentWidget(f->FullDocuments);
    Processa();
    Captura(f.get(), "dades-inicials-documents");
}

// The company's tax id and address typed on either page of the initial data reach the other on
// saving: the documents print the documents page's, the Facturae file states the first page's.
TEST_P(FinestresMestres, SavedInitialDataFillTheTaxIdAndAddressTheOtherPageLacks)
{
    const struct {
        const char* Nom;
        const char* NifImp;
        const char* DomImp;
        const char* Nif;
        const char* Domicili;
        const char* NifEsperat;      // both columns
        const char* DomicilEsperat;  // both columns
    } casos[] = {
        {"typed on the first page", "B12345674", "CALLE MAYOR 1", "", "", "B12345674", "CALLE MAYOR 1"},
        {"typed on the documents page", "", "", "B12345674", "CALLE MAYOR 1", "B12345674", "CALLE MAYOR 1"},
        {"the tax id on one page, the address on the other", "B12345674", "", "", "CALLE MAYOR 1", "B12345674",
         "CALLE MAYOR 1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nom);
        Executa("UPDATE KDINI SET I_EMPRESA='Bar Prova', I_NIF='', I_NIF_IMP='', I_DOMICIL='', I_DOM_IMP=''");
        context.RefrescaValorsTaulaINI();
        std::unique_ptr<TKDDatosInicialesMFF> f(Obre<TKDDatosInicialesMFF>(OperacioDadesInicials));
        const std::pair<const char*, const char*> camps[] = {
            {"NIFImp", c.NifImp}, {"DomicImp", c.DomImp}, {"Nif", c.Nif}, {"Domicili", c.Domicili}};
        for (const auto& [nom, valor] : camps) {
            auto* e = f->findChild<tZ72Edit*>(QLatin1String(nom));
            ASSERT_TRUE(e) << nom;
            e->setFocus();
            e->setText(QString::fromUtf8(valor));
        }
        EXPECT_EQ(f->GravaModificacions(false, true), mrYes);
        for (const char* col : {"I_NIF", "I_NIF_IMP"}) {
            EXPECT_EQ(Valor(QStringLiteral("SELECT %1 FROM KDINI").arg(QLatin1String(col))).toString().trimmed(),
                      QString::fromUtf8(c.NifEsperat))
                << col;
            EXPECT_EQ(context.ValorINI(QLatin1String(col)).toString().trimmed(), QString::fromUtf8(c.NifEsperat)) << col;
        }
        for (const char* col : {"I_DOMICIL", "I_DOM_IMP"}) {
            EXPECT_EQ(Valor(QStringLiteral("SELECT %1 FROM KDINI").arg(QLatin1String(col))).toString().trimmed(),
                      QString::fromUtf8(c.DomicilEsperat))
                << col;
            EXPECT_EQ(context.ValorINI(QLatin1String(col)).toString().trimmed(), QString::fromUtf8(c.DomicilEsperat))
                << col;
        }
    }
}

TEST_P(FinestresMestres, BuiltInPaymentMeansStay)
{
    Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE) VALUES ('RR', 'Recibos')");
    std::unique_ptr<TKDMCMF> f(Obre<TKDMCMF>(OperacioMitjansCobrament));
    // Any other code is deleted after the question.
    {
        RespostesMissatges respostes({QStringLiteral("Si")}, QStringLiteral("Aceptar"));
        f->Codi->setFocus();
        f->Codi->setText("EF");
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        f->BotoSUPClick();
        Processa();
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDMCB WHERE M_CODIGO='EF'").toInt(), 0) << respostes.Textos.join(" | ").toStdString();
    }
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    f->Codi->setFocus();
    f->Codi->setText("rr");
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    f->BotoSUPClick();
    Processa();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDMCB WHERE M_CODIGO='RR'").toInt(), 1);
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos.first().contains("no se puede borrar")) << respostes.Textos.first().toStdString();
}

// Backspace at the start of a payment means code typed in the empty window does not leave it.
TEST_P(FinestresMestres, BackspaceAtTheStartOfTheCodeStaysThere)
{
    std::unique_ptr<TKDMCMF> f(Obre<TKDMCMF>(OperacioMitjansCobrament));
    for (const char* codi : {"", "EF"}) {
        f->Codi->setFocus();
        f->Codi->setText(QString::fromLatin1(codi));
        f->Codi->setCursorPosition(0);
        Processa();
        QTest::keyClick(f->Codi, Qt::Key_Backspace);
        Processa();
        EXPECT_EQ(QApplication::focusWidget(), f->Codi) << codi;
        EXPECT_EQ(f->Codi->text(), QString::fromLatin1(codi));
    }
}

TEST_P(FinestresMestres, EveryWindowOpensOnItsTable)
{
    {
        std::unique_ptr<TKDMCMF> f(Obre<TKDMCMF>(OperacioMitjansCobrament));
        f->Codi->setFocus();
        f->Codi->setText("EF");
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        EXPECT_EQ(f->Descrip->text().trimmed(), "Efectivo");
        Captura(f.get(), "mitjans-cobrament");
    }
    {
        std::unique_ptr<TKDVNMF> f(Obre<TKDVNMF>(OperacioVenedors));
        f->Codi->setFocus();
        f->Codi->setText(QString());
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDVEN WHERE V_NUMERO=1").toInt(), 1);
        Captura(f.get(), "venedors");
    }
    {
        std::unique_ptr<TKDDatosInicialesMFF> f(Obre<TKDDatosInicialesMFF>(OperacioDadesInicials));
        Captura(f.get(), "dades-inicials");
    }
}

// Editing the initial data in sequence: Enter on the remarks opens the documents page, Backspace
// at its first text comes back, Tab leaves for the button bar, Backspace on the confirm button
// returns to the page's last editor, and Enter on the last editor of a page saves.
TEST_P(FinestresMestres, InitialDataKeysWalkBetweenThePages)
{
    Executa("UPDATE KDINI SET I_EMPRESA='Bar Prova'");
    context.RefrescaValorsTaulaINI();
    std::unique_ptr<TKDDatosInicialesMFF> f(Obre<TKDDatosInicialesMFF>(OperacioDadesInicials));
    auto* obs = f->findChild<tZ72Edit*>("Observacions");
    auto* activitat = f->findChild<tZ72Edit*>("ActivitatA");
    auto* nif = f->findChild<tZ72Edit*>("Nif");
    ASSERT_TRUE(obs && activitat && nif);
    f->BotoINT->setFocus();
    Processa();
    f->BotoINIClick();
    Processa();
    EXPECT_EQ(QApplication::focusWidget(), f->Codi);
    EXPECT_TRUE(f->fCalEditarTotsElsCampsAlModificar);

    obs->setFocus();
    Processa();
    QTest::keyClick(obs, Qt::Key_Return);
    Processa();
    EXPECT_EQ(f->PageControl->currentWidget(), f->FullDocuments);
    EXPECT_EQ(QApplication::focusWidget(), activitat);

    activitat->selectAll();
    QTest::keyClick(activitat, Qt::Key_Backspace);
    Processa();
    EXPECT_EQ(f->PageControl->currentWidget(), f->Mant);
    EXPECT_EQ(QApplication::focusWidget(), obs);

    QTest::keyClick(obs, Qt::Key_Tab);
    Processa();
    EXPECT_EQ(QApplication::focusWidget(), f->BotoINT);
    QTest::keyClick(f->BotoINT, Qt::Key_Backspace);
    Processa();
    EXPECT_EQ(QApplication::focusWidget(), obs);

    // On the documents page the last editor is the printed tax id.
    f->PageControl->setCurrentWidget(f->FullDocuments);
    Processa();
    f->BotoINT->setFocus();
    Processa();
    QTest::keyClick(f->BotoINT, Qt::Key_Backspace);
    Processa();
    EXPECT_EQ(QApplication::focusWidget(), nif);

    RespostesMissatges respostes({QStringLiteral("Si")}, QStringLiteral("Aceptar"));
    activitat->setFocus();
    activitat->setText("Cocina tradicional");
    nif->setFocus();
    Processa();
    QTest::keyClick(nif, Qt::Key_Return);
    Processa();
    EXPECT_EQ(Valor("SELECT I_ACTIV_A FROM KDINI").toString().trimmed(), "Cocina tradicional")
        << respostes.Textos.join(" | ").toStdString();
    Captura(f.get(), "dades-inicials-teclat");
}

// F3 opens the lookup of the focused editor: postal codes, activity groups, the headings of the
// typed group, tax offices; the agents' town and country the same.
TEST_P(FinestresMestres, LookupsFollowTheFocusedEditor)
{
    std::unique_ptr<TKDDatosInicialesMFF> f(Obre<TKDDatosInicialesMFF>(OperacioDadesInicials));
    auto* clau = f->findChild<tZ72Edit*>("Clau");
    ASSERT_TRUE(clau);
    struct Cas {
        const char* editor;
        const char* clau;
        int codi;
    };
    const Cas casos[] = {
        {"LocalImp", "", 10022}, {"Clau", "", 10013},     {"Epigraf", "", 10014},   {"Epigraf", "3", 10016},
        {"Epigraf", "6", 10019}, {"Epigraf", "9", 10014}, {"CodiAdm", "", 10020},   {"Observacions", "", 0},
    };
    for (const Cas& c : casos) {
        clau->setText(QString::fromLatin1(c.clau));
        auto* e = f->findChild<tZ72Edit*>(QString::fromLatin1(c.editor));
        ASSERT_TRUE(e) << c.editor;
        e->setFocus();
        Processa();
        f->RefrescaBotonsSegonsPosicio();
        EXPECT_EQ(f->CodiRecercaF3(), c.codi) << c.editor << " key " << c.clau;
        EXPECT_EQ(f->BotoF3->isEnabled(), c.codi != 0) << c.editor;
    }

    // The lookups open and write the chosen row back: the first activity group, then the first
    // heading of group 2 with its description.
    {
        clau->setText(QString());
        clau->setFocus();
        Processa();
        AcceptaRecerca recerca;
        f->BotoF3Click();
        Processa();
        EXPECT_GT(recerca.Files, 0);
        const int grup = clau->text().trimmed().toInt();
        EXPECT_TRUE(grup >= 1 && grup <= 6) << clau->text().toStdString();
        auto* grupDescrip = f->findChild<tZ72Descripcio*>("ClauDescrip");
        ASSERT_TRUE(grupDescrip);
        EXPECT_EQ(grupDescrip->Caption(), DescripcioGrupIAE(clau->text()));
    }
    {
        // The window is active again after the search window closes.
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        // The headings come from the spreadsheet shipped with the program.
        testsupport::TempInstallRoot arrel;
        ASSERT_TRUE(QFile::copy(testsupport::DataFile(QStringLiteral("data/install/Z72IAE.xls")),
                                arrel.file(QStringLiteral("Z72IAE.xls"))));
        clau->setText("2");
        auto* epigraf = f->findChild<tZ72Edit*>("Epigraf");
        auto* descripcio = f->findChild<tZ72Descripcio*>("EpigrafDescrip");
        ASSERT_TRUE(epigraf && descripcio);
        epigraf->setText(QString());
        epigraf->setFocus();
        Processa();
        f->RefrescaBotonsSegonsPosicio();
        ASSERT_EQ(f->CodiRecercaF3(), 10015);
        ASSERT_TRUE(f->BotoF3->isEnabled());
        AcceptaRecerca recerca;
        QTest::keyClick(epigraf, Qt::Key_F3);
        Processa();
        EXPECT_GT(recerca.Files, 0);
        EXPECT_FALSE(epigraf->text().trimmed().isEmpty());
        EXPECT_EQ(recerca.Files, 2);
        EXPECT_EQ(epigraf->text().trimmed(), "731");
        EXPECT_EQ(descripcio->Caption().trimmed(), "Abogados");
    }

    std::unique_ptr<TKDVNMF> v(Obre<TKDVNMF>(OperacioVenedors));
    auto* localitat = v->findChild<tZ72Edit*>("LOCALID");
    auto* pais = v->findChild<tZ72Edit*>("PAIS");
    ASSERT_TRUE(localitat && pais);
    // With the window empty a blank field looks nothing up.
    localitat->setFocus();
    Processa();
    EXPECT_EQ(v->CodiRecercaF3(), 0);
    v->Codi->setFocus();
    v->Codi->setText("0");
    QTest::keyClick(v->Codi, Qt::Key_Return);
    Processa();
    localitat->setFocus();
    Processa();
    EXPECT_EQ(v->CodiRecercaF3(), 10022);
    pais->setFocus();
    Processa();
    v->RefrescaBotonsSegonsPosicio();
    EXPECT_EQ(v->CodiRecercaF3(), 10011);
    EXPECT_TRUE(v->BotoF3->isEnabled());
    pais->setText(QString());
    AcceptaRecerca recerca;
    v->BotoF3Click();
    Processa();
    EXPECT_GT(recerca.Files, 100);
    EXPECT_FALSE(pais->text().trimmed().isEmpty());
}

// The attachments buttons: shown only with images and attachments on, enabled from the button
// bar for a user with full access to the button's operation, and telling that attachments are
// not available yet.
TEST_P(FinestresMestres, AttachmentsButtonsFollowTheSettingAndTheRights)
{
    Executa("UPDATE KDINI SET I_IMAGENES='S'");
    context.RefrescaValorsTaulaINI();
    tZ72Acces acces = AcTotal;
    SetConsultaNivellAcces([&acces](int) { return acces; });
    struct Finestra {
        const char* nom;
        std::function<TZ72MANTRF*()> obre;
        const char* codi;
        const char* boto;
    };
    const Finestra finestres[] = {
        {"payment means", [this] { return Obre<TKDMCMF>(OperacioMitjansCobrament); }, "EF", "Boto2LinA"},
        {"agents", [this] { return Obre<TKDVNMF>(OperacioVenedors); }, "0", "Boto2LinB"},
        {"sections", [this] { return Obre<TKDSEMF>(OperacioSeccions); }, "200", "Boto2LinA"},
    };
    for (const Finestra& w : finestres) {
        for (tZ72Acces nivell : {AcTotal, AcNomesAlta}) {
            acces = nivell;
            std::unique_ptr<TZ72MANTRF> f(w.obre());
            f->Codi->setFocus();
            f->Codi->setText(QString::fromLatin1(w.codi));
            QTest::keyClick(f->Codi, Qt::Key_Return);
            Processa();
            f->BotoINT->setFocus();
            Processa();
            f->RefrescaBotonsSegonsPosicio();
            auto* boto = f->findChild<QAbstractButton*>(QString::fromLatin1(w.boto));
            ASSERT_TRUE(boto) << w.nom;
            EXPECT_TRUE(boto->isVisibleTo(f.get())) << w.nom;
            EXPECT_EQ(boto->isEnabled(), nivell == AcTotal) << w.nom;
            if (nivell != AcTotal)
                continue;
            // The button opens the record's attachments window (modal), closed here once it shows.
            QString oberta;
            QTimer vigila;
            vigila.setInterval(20);
            QObject::connect(&vigila, &QTimer::timeout, [&oberta, &vigila] {
                if (QWidget* m = QApplication::activeModalWidget()) {
                    oberta = QString::fromLatin1(m->metaObject()->className());
                    vigila.stop();
                    m->close();
                }
            });
            vigila.start();
            boto->click();
            Processa();
            vigila.stop();
            EXPECT_EQ(oberta, QStringLiteral("tZ72FinestraAnnexes")) << w.nom;
            Captura(f.get(), QStringLiteral("anexos-") + QString::fromLatin1(w.boto) + QString::fromLatin1(w.codi));
        }
    }
    acces = AcTotal;
    Executa("UPDATE KDINI SET I_IMAGENES='N'");
    context.RefrescaValorsTaulaINI();
    {
        std::unique_ptr<TKDMCMF> f(Obre<TKDMCMF>(OperacioMitjansCobrament));
        f->Codi->setFocus();
        f->Codi->setText("EF");
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        f->RefrescaBotonsSegonsPosicio();
        EXPECT_FALSE(f->Boto2LinA->isVisibleTo(f.get()));
    }
    SetConsultaNivellAcces(nullptr);
}

// A record created by reference from a shown one takes a copy of its attachments; a record saved
// under another code takes its company attachments along. With attachments switched off neither
// follows.
TEST_P(FinestresMestres, AttachmentsFollowARecordCopiedOrSavedUnderANewCode)
{
    InstallaAnnexos();
    Executa("UPDATE KDINI SET I_IMAGENES='S'");
    context.RefrescaValorsTaulaINI();
    ASSERT_TRUE(InsereixAnnex(Empresa(), "KDANX", "KDMCB", "EF", QByteArray("%PDF-1.4 recibo"),
                              QDateTime::currentDateTime(), "", "pdf", "RECIBO"));
    const auto annexes = [this](const char* codi) {
        return Valor("SELECT COUNT(*) FROM KDANX WHERE X_TABLA='KDMCB' AND X_CODIGO=:c", {{"c", QString::fromLatin1(codi)}})
            .toInt();
    };
    std::unique_ptr<TKDMCMF> f(Obre<TKDMCMF>(OperacioMitjansCobrament));
    const auto mostra = [&](const char* codi) {
        f->Codi->setFocus();
        f->Codi->setText(QString::fromLatin1(codi));
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
    };
    const auto copia = [&](const char* desde, const char* codi) {
        mostra(desde);
        f->BotoINSClick();
        Processa();
        ASSERT_EQ(f->Estat(), etAltaPerReferencia);
        f->Codi->setFocus();
        f->Codi->setText(QString::fromLatin1(codi));
        RespostesMissatges respostes({}, "Aceptar");
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        EXPECT_EQ(respostes.Textos, QStringList());
    };
    copia("EF", "TJ");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDMCB WHERE M_CODIGO='TJ'").toInt(), 1);
    EXPECT_EQ(annexes("EF"), 1);
    EXPECT_EQ(annexes("TJ"), 1);
    // Saved under a new code: the attachment moves with it.
    mostra("TJ");
    f->PermetreModificarCodi = true;
    f->Codi->setEnabled(true);
    f->Codi->setText("TK");
    f->SetEstat(etModificant);
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDMCB WHERE M_CODIGO='TK'").toInt(), 1);
    EXPECT_EQ(annexes("TJ"), 0);
    EXPECT_EQ(annexes("TK"), 1);
    EXPECT_EQ(annexes("EF"), 1);
    // Switched off, a copy takes none.
    Executa("UPDATE KDINI SET I_IMAGENES='N'");
    context.RefrescaValorsTaulaINI();
    f->PermetreModificarCodi = false;
    copia("EF", "VA");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDMCB WHERE M_CODIGO='VA'").toInt(), 1);
    EXPECT_EQ(annexes("VA"), 0);
}

// The options page of a section: Enter on the last formula opens the special discounts (or
// saves without them), Backspace in their first cell returns to the formula, Backspace on the
// confirm button reaches the last discount, F3 on a formula says the builder is not there and F3
// on a discount's number looks the customers up.
TEST_P(FinestresMestres, SectionOptionsKeysReachTheDiscounts)
{
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (12, 'Casa Pepe')");
    Executa("UPDATE KDINI SET I_PREC_ESP='S'");
    context.RefrescaValorsTaulaINI();
    std::unique_ptr<TKDSEMF> f(Obre<TKDSEMF>(OperacioSeccions));
    f->Codi->setFocus();
    f->Codi->setText("200");
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    f->PageControl->setCurrentWidget(f->FullOpcions);
    Processa();
    auto* punit = f->findChild<tZ72Edit*>("FOR_PUNIT");
    ASSERT_TRUE(punit && punit->isEnabled());
    punit->setFocus();
    Processa();
    QTest::keyClick(punit, Qt::Key_Return);
    Processa();
    EXPECT_EQ(f->PreusEspecials->rowCount(), 1);
    EXPECT_EQ(f->PreusEspecials->currentRow(), 0);
    EXPECT_EQ(f->PreusEspecials->currentColumn(), 0);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && f->PreusEspecials->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_Backspace);
    Processa();
    EXPECT_EQ(QApplication::focusWidget(), punit);

    f->BotoINT->setFocus();
    Processa();
    QTest::keyClick(f->BotoINT, Qt::Key_Backspace);
    Processa();
    EXPECT_EQ(f->PreusEspecials->currentColumn(), 3);
    EXPECT_EQ(f->PreusEspecials->currentRow(), f->PreusEspecials->rowCount() - 1);
    // Enter on the discount of the empty last row leaves for the confirm button.
    editor = QApplication::focusWidget();
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    Processa();
    EXPECT_EQ(QApplication::focusWidget(), f->BotoINT);

    {
        RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
        punit->setFocus();
        Processa();
        f->BotoF3Click();
        Processa();
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos.first().contains("no está disponible todavía"));
    }
    // F3 on a customer row's number looks the customers up; the name follows the number chosen.
    {
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->PreusEspecials->setFocus();
        f->PreusEspecials->setItem(0, 0, new QTableWidgetItem("C"));
        f->PreusEspecials->setCurrentCell(0, 1);
        Processa();
        AcceptaRecerca recerca;
        f->BotoF3Click();
        Processa();
        EXPECT_EQ(recerca.Files, 1);
        EXPECT_EQ(f->PreusEspecials->item(0, 1)->text().trimmed(), "12");
        EXPECT_EQ(f->PreusEspecials->item(0, 2)->text().trimmed(), "Casa Pepe");
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    Captura(f.get(), "seccions-opcions-teclat");
    // Leaving the page with a faulty current row (no discount) says so and stays.
    {
        RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
        f->PageControl->setCurrentWidget(f->Mant);
        Processa();
        EXPECT_EQ(f->PageControl->currentWidget(), f->FullOpcions);
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_EQ(f->PreusEspecials->currentColumn(), 3);
    }
    f->PreusEspecials->setItem(0, 3, new QTableWidgetItem("5"));
    f->PageControl->setCurrentWidget(f->Mant);
    Processa();
    EXPECT_EQ(f->PageControl->currentWidget(), f->Mant);

    // Without special discounts Enter on the last formula saves the section.
    Executa("UPDATE KDINI SET I_PREC_ESP='N'");
    context.RefrescaValorsTaulaINI();
    f.reset(Obre<TKDSEMF>(OperacioSeccions));
    f->Codi->setFocus();
    f->Codi->setText("200");
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    f->PageControl->setCurrentWidget(f->FullOpcions);
    Processa();
    punit = f->findChild<tZ72Edit*>("FOR_PUNIT");
    punit->setFocus();
    Processa();
    punit->setText("2");
    RespostesMissatges respostes({QStringLiteral("Si")}, QStringLiteral("Aceptar"));
    QTest::keyClick(punit, Qt::Key_Return);
    Processa();
    EXPECT_EQ(Valor("SELECT S_FORPUNIT FROM KDSEC WHERE S_NUMERO=200").toString().trimmed(), "2")
        << respostes.Textos.join(" | ").toStdString();
}

}  // namespace

EMPRESA_PROVA_MOTORS(FinestresMestres);
