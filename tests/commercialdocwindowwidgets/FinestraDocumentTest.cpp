// The sales and purchase document window on every engine: its kind tabs and header per side and
// kind (pictures of each at two sizes), starting a document and typing lines with the grid's
// stops, editor texts and stock warning, the text limits of cells and party fields, clearing and
// the footer, and the entry points that open it on a document; the window's page and Insert
// keys, the keys of the charge sub-account, the VAT key a line takes from its article, the
// digital-levy check, the green-dot texts and the footer titles by party.
#include "EmpresaProva.h"
#include "EstacioProva.h"
#include "KD.Calc.Schema.h"
#include "KD.Defs.DretsAcces.h"
#include "KD.Operacions.Vendes.Documents.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.Separa.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"
#include "Z72.Util.TextCatalogue.h"
#include "Z72.Controls.Idioma.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <iostream>
#include <optional>
#include <string>

#include "Z72.Core.BDLock.h"
#include "KD.Operacions.Vendes.Portaretalls.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"

using empresaprova::EmpresaProva;

namespace {

class FinestraProva : public TKDVECL {
public:
    using TKDVECL::TKDVECL;
    void Avisa(int id, const QStringList& args) override { Missatges << id; Arguments << args; }
    bool Confirma(int id, const QStringList& args, tBotonsPregunta, int) override
    {
        Missatges << id;
        Arguments << args;
        return RespostaConfirma;
    }
    // The party search: the codes asked for; the party chosen (empty: the search is cancelled).
    qint64 ObreCercaParticipant(int codi) override
    {
        Cerques << codi;
        if (RespostaCerca.isEmpty())
            return 0;
        Client->setText(RespostaCerca);
        return 1;
    }
    // The framework's questions (closing the window): the answer given, else the real box.
    int Pregunta(int id, int botons, int defecte) override
    {
        Missatges << id;
        return RespostaPregunta ? *RespostaPregunta : TKDVECL::Pregunta(id, botons, defecte);
    }
    std::optional<int> RespostaPregunta;
    QList<int> Cerques;
    QString RespostaCerca;
    QList<int> Missatges;
    QStringList Arguments;
    bool RespostaConfirma = true;
    void AvisaSubcompteRefusat() override { ++Refusats; }
    void SoAvis() override { ++Sons; }
    QString NomPrograma() const override { return Programa; }
    QString LlegeixTextPuntVerd(int idioma) override
    {
        ++LecturesPuntVerd;
        return idioma == 1 ? QStringLiteral("Punto Verde:") : QString();
    }
    static inline QString Programa = QStringLiteral("QUORVA");
    void ObreCercaArticle() override { ++CerquesArticle; }
    void ObreCobramentsFactura(const QString& serie, int numero, const QDate& data, int client) override
    {
        Cobraments << QStringLiteral("%1/%2 %3 %4").arg(serie).arg(numero).arg(data.toString(Qt::ISODate)).arg(client);
    }
    QStringList Cobraments;
    void AvisaError(const QString& e) override { Errors << e; }
    void ObreFitxaParticipant(int tipus, int numero) override { Fitxes << QStringLiteral("%1:%2").arg(tipus).arg(numero); }
    int CerquesArticle = 0;
    QStringList Errors, Fitxes;
    int LecturesPuntVerd = 0;
    int Refusats = 0;
    int Sons = 0;
};

class FinestraDocument : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Executa(QStringLiteral("UPDATE KDINI SET I_DEC_PREC=2, I_DEC_CANT=2"));
        context.RefrescaValorsTaulaINI();
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN,"
                               "A_SAL_PEND,A_ENT_PEND) VALUES ('VINO','VINO TINTO','01A',1,5,4,0,3)"));
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN) "
                               "VALUES ('SERVEI','SERVICIO','00000',1,5,0)"));
        if (!DretsAccesPrograma().EstaDeclarat(OperacioVendes))
            DefineixAccesKD(DretsAccesPrograma());
    }
    void TearDown() override
    {
        for (FinestraProva* f : {vendes, compres})
            delete f;
        delete KDVECLVendes;
        delete KDVECLCompres;
        EmpresaProva::TearDown();
        ResetLocalSeparators();
        FinestraProva::Programa = QStringLiteral("QUORVA");
    }
    FinestraProva* Obre(tEstatCompraVenda costat, QSize mida = QSize(1000, 680))
    {
        FinestraProva*& f = costat == eVenda ? vendes : compres;
        f = detall::ConstrueixFinestra<FinestraProva>(nullptr, kdvecl::OperacioCostat(costat), tZ72Opcions());
        f->resize(mida);
        f->show();
        QApplication::processEvents();
        return f;
    }
    void Foto(QWidget* w, const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", root.path());
        QApplication::processEvents();
        w->grab().save(QDir(dir).filePath(QStringLiteral("KDVECL_%1.png").arg(nom)));
    }
    // Starts a new document of the current kind with the party typed.
    void Inicia(FinestraProva* f, const QString& client)
    {
        f->Client->setFocus();
        f->Client->setText(client);
        f->Numero->setFocus();
        QTest::keyClick(f->Numero, Qt::Key_Return);
        QApplication::processEvents();
    }
    int Col(FinestraProva* f, int slot) { return f->ColumnaSlot(slot); }

    FinestraProva* vendes = nullptr;
    FinestraProva* compres = nullptr;
};

TEST_P(FinestraDocument, KindsAndHeadersBySideAndKind)
{
    struct Cas {
        tEstatCompraVenda costat;
        tTipusDocument tipus;
        const char* canal;
        const char* operacio;
        bool numeroFCO, dataEntrega, clave;
    };
    const Cas casos[] = {
        {eVenda, ePlantilla, "C@", "Plantilla", false, false, true},
        {eVenda, ePressupost, "C0", "Presupuesto", false, true, false},
        {eVenda, eComanda, "C1", "Pedido", false, true, false},
        {eVenda, eAlbara, "C2", "Albarán", false, true, false},
        {eVenda, eFactura, "C3", "Factura", false, true, false},
        {eCompra, ePressupost, "P0", "Presupuesto de proveedor", true, true, false},
        {eCompra, eComanda, "P1", "Pedido", true, true, false},
        {eCompra, eAlbara, "P2", "Albarán", true, true, false},
        {eCompra, eFactura, "P3", "Factura", true, false, false},
    };
    for (const QSize mida : {QSize(1024, 768), QSize(1280, 1024)}) {
        for (tEstatCompraVenda costat : {eVenda, eCompra}) {
            delete (costat == eVenda ? vendes : compres);
            FinestraProva* f = Obre(costat, mida);
            // Purchases have no templates; the framework's own pages are not tabs.
            int visibles = 0;
            for (int i = 0; i < f->PageControl->count(); ++i)
                visibles += f->PageControl->isTabVisible(i) ? 1 : 0;
            EXPECT_EQ(visibles, costat == eVenda ? 5 : 4);
            EXPECT_EQ(f->windowTitle(), costat == eVenda ? U("Ventas") : U("Compras"));
            for (const Cas& c : casos) {
                if (c.costat != costat)
                    continue;
                SCOPED_TRACE(c.canal);
                // The kind is chosen by a click on its tab: the tab bar stays in sight above the
                // panel, which covers only the page area.
                QTabBar* barra = f->PageControl->tabBar();
                ASSERT_TRUE(barra->isVisible());
                const int pestanya = f->PageControl->indexOf(f->Pestanyes[size_t(c.tipus)]);
                const QRect rect = barra->tabRect(pestanya);
                ASSERT_TRUE(f->PageControl->isTabVisible(pestanya));
                ASSERT_FALSE(rect.isEmpty());
                EXPECT_TRUE(barra->rect().contains(rect)) << rect.right() << " " << barra->width();
                const QRect aLaFinestra(barra->mapTo(f, rect.topLeft()), rect.size());
                EXPECT_TRUE(f->rect().contains(aLaFinestra));
                EXPECT_FALSE(QRect(f->Panell->mapTo(f, QPoint(0, 0)), f->Panell->size()).intersects(aLaFinestra));
                EXPECT_EQ(f->childAt(aLaFinestra.center()), barra);
                QTest::mouseClick(barra, Qt::LeftButton, {}, rect.center());
                QApplication::processEvents();
                EXPECT_EQ(f->PageControl->currentIndex(), pestanya);
                EXPECT_EQ(f->TipusDocument, c.tipus);
                EXPECT_EQ(f->CanalActual(), U(c.canal));
                EXPECT_EQ(f->LOperacio->text(), U(c.operacio));
                EXPECT_EQ(f->Estat(), etBuit);
                EXPECT_EQ(f->NumeroFCO->isVisible(), c.numeroFCO);
                EXPECT_EQ(f->DataFacturaFCO->isVisible(), c.costat == eCompra && c.tipus == eFactura);
                EXPECT_EQ(f->DataEntrega->isVisible(), c.dataEntrega);
                EXPECT_EQ(f->ClavePlantilla->isVisible(), c.clave);
                EXPECT_EQ(f->Venedor->isVisible(), costat == eVenda);
                EXPECT_FALSE(f->Reixa->isEnabled());
                // Header and grid stay inside the window.
                EXPECT_LE(f->Panell->geometry().bottom(), f->height());
                EXPECT_LE(f->Reixa->geometry().right(), f->Panell->width());
                Foto(f, QStringLiteral("%1_%2x%3").arg(QString::fromLatin1(c.canal).replace(u'@', u'T')).arg(mida.width())
                            .arg(mida.height()));
            }
        }
    }
}

TEST_P(FinestraDocument, OccasionalPartyTypesItsDataOnlyWhereItMay)
{
    FinestraProva* f = Obre(eVenda);
    struct Cas {
        tTipusDocument tipus;
        const char* client;
        bool editable;
    };
    for (const Cas& c : {Cas{eFactura, "0", true}, Cas{eComanda, "0", false}, Cas{ePressupost, "-0", true},
                         Cas{eFactura, "12", false}}) {
        SCOPED_TRACE(c.client);
        f->SeleccionaTipus(c.tipus);
        f->Client->setFocus();
        f->Client->setText(U(c.client));
        QTest::keyClick(f->Client, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(f->Empresa->isVisible(), c.editable);
        EXPECT_EQ(f->NIF->isVisible(), c.editable);
        EXPECT_EQ(f->DadesCteCliPro->isVisible(), !c.editable);
    }
    // The occasional party's fields of a new invoice never take more than their stored columns keep.
    f->SeleccionaTipus(eFactura);
    Inicia(f, U("0"));
    ASSERT_EQ(f->Estat(), etAlta);
    f->PreparaCapcaleraClientProveidor();
    f->Domicilio->setFocus();
    QTest::keyClicks(f->Domicilio, QString(50, u'D'));
    EXPECT_EQ(f->Domicilio->text().size(), LongitudDadesOcasional);
    f->Localidad->setFocus();
    QTest::keyClicks(f->Localidad, QString(45, u'L'));
    EXPECT_EQ(f->Localidad->text().size(), LongitudDadesOcasional);
    f->Empresa->setFocus();
    QTest::keyClicks(f->Empresa, QString(45, u'E'));
    EXPECT_EQ(f->Empresa->text().size(), LongitudNomOcasional);
}

// The occasional party's tax id takes the customer window's cases: a missing or wrong control
// character is offered, and written back when accepted; a declined or malformed one keeps the
// focus; a blank one passes. Without messages nothing is asked and only a right one passes.
TEST_P(FinestraDocument, AnOccasionalPartysTaxIdIsCheckedAsACustomers)
{
    FinestraProva* f = Obre(eVenda);
    f->SeleccionaTipus(eFactura);
    Inicia(f, U("0"));
    ASSERT_EQ(f->Estat(), etAlta);
    f->PreparaCapcaleraClientProveidor();
    QApplication::processEvents();
    ASSERT_TRUE(f->NIF->isVisible());
    struct Cas {
        const char* typed;
        bool messages;
        int answer;  // mrYes, mrNo, or mrNone when no question is expected
        bool accepted;
        const char* after;
    };
    const Cas casos[] = {
        {"12345678Z", true, mrNone, true, "12345678Z"},
        {"12345678", true, mrYes, true, "12345678Z"},
        {"12345678A", true, mrYes, true, "12345678Z"},
        {"12345678A", true, mrNo, false, "12345678A"},
        {"B1234567", true, mrYes, true, "B12345674"},
        {"1234 5678Z", true, mrYes, false, "1234 5678Z"},
        {"00000000T", true, mrNo, false, "00000000T"},
        {"", true, mrNone, true, ""},
        {"-1234", true, mrNone, false, "-1234"},
        {"12345678z", false, mrNone, true, "12345678Z"},
        {"12345678A", false, mrNone, false, "12345678A"},
        {"12345678", false, mrNone, false, "12345678"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(testing::Message() << c.typed << (c.messages ? " with messages" : " quiet"));
        QStringList preguntes;
        SetQuestionHandler([&preguntes, &c](const QuestionRequest& r) {
            preguntes << r.text;
            return c.answer == mrNone ? int(mrNo) : c.answer;
        });
        f->NIF->setText(U(c.typed));
        EXPECT_EQ(f->NIF->Valida(c.messages), c.accepted);
        SetQuestionHandler(nullptr);
        EXPECT_EQ(f->NIF->text(), U(c.after));
        EXPECT_EQ(preguntes.size(), c.answer == mrNone ? 0 : 1);
    }
    // Left as a user leaves it: a declined correction keeps the focus in the field.
    f->NIF->setFocus();
    QApplication::processEvents();
    f->NIF->setText(U("12345678A"));
    SetQuestionHandler([](const QuestionRequest&) { return int(mrNo); });
    f->Empresa->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    SetQuestionHandler(nullptr);
    EXPECT_TRUE(f->NIF->hasFocus());
    // The search key checks it with messages and tells when it is right.
    QStringList infos;
    SetInformationHandler([&infos](const QString& t, const QString&) { infos << t; });
    SetQuestionHandler([](const QuestionRequest&) { return int(mrYes); });
    f->NIF->setText(U("12345678"));
    f->NIF->OnPulsaBusca(f->NIF);
    EXPECT_EQ(f->NIF->text(), U("12345678Z"));
    f->NIF->OnPulsaBusca(f->NIF);
    SetQuestionHandler(nullptr);
    SetInformationHandler(nullptr);
    EXPECT_EQ(infos, QStringList{DonaTextIdioma(6015)});
}

TEST_P(FinestraDocument, TypingLinesWithStopsEditorsAndTheStockWarning)
{
    FinestraProva* f = Obre(eVenda);
    f->SeleccionaTipus(eAlbara);
    Inicia(f, U("1"));
    ASSERT_EQ(f->Estat(), etAlta);
    ASSERT_TRUE(f->Reixa->isEnabled());
    EXPECT_EQ(f->VECLPosicio, epGridCodi);
    const int codi = Col(f, kdcCodi), desc = Col(f, kdcDescripcio), iva = Col(f, kdcTipusIva), q = Col(f, kdcQuantitat);
    ASSERT_GE(codi, 0);
    ASSERT_GE(desc, 0);
    ASSERT_GE(iva, 0);
    ASSERT_GE(q, 0);

    // A free line stops at the VAT key forwards; an article line only backwards.
    f->Reixa->SetCells(codi, 0, U("0"));
    EXPECT_EQ(f->Reixa->ObtePropietatsCelda(iva, 0).PararEnAutoIncrementa, tpaa_Si);
    EXPECT_TRUE(f->Reixa->ObtePropietatsCelda(desc, 0).Editable);
    f->Reixa->SetCells(codi, 0, U("VINO"));
    EXPECT_EQ(f->Reixa->ObtePropietatsCelda(iva, 0).PararEnAutoIncrementa, tpaa_SiNomesRETRO);

    // A description with "_" opens with a blank in its place and the caret on it, nothing selected;
    // the editor keeps 60 characters.
    f->Reixa->SetCells(desc, 0, U("VINO_TINTO"));
    f->Reixa->SetFocus();
    ASSERT_TRUE(f->Reixa->Posiciona(desc, 0));
    f->Reixa->EntraACellActual();
    QApplication::processEvents();
    tZ72InplaceEdit* e = f->Reixa->InplaceEdit();
    ASSERT_TRUE(e && f->Reixa->MostrantInplaceEdit());
    EXPECT_EQ(e->text(), U("VINO TINTO"));
    EXPECT_EQ(e->cursorPosition(), 4);
    EXPECT_FALSE(e->hasSelectedText());
    e->setText(QString());
    QTest::keyClicks(e, QString(70, u'X'));
    EXPECT_EQ(e->text().size(), LongitudDescripcio);
    f->Reixa->AmagaEditor(false);

    // Entering the quantity of an article line fills 1.
    f->Reixa->SetCells(q, 0, QString());
    ASSERT_TRUE(f->Reixa->Posiciona(q, 0));
    f->ReixaCellSelect(f->Reixa, desc, 0);
    EXPECT_EQ(TextAMoneda(f->Reixa->Cells(q, 0)), Money::fromInteger(1));
    EXPECT_EQ(f->VECLPosicio, epGridQuantitat);

    // 10 units of an article with 4 in stock: the panel shows it and the cursor stays; a second
    // Enter with the panel showing moves on.
    f->Reixa->SetCells(q, 0, U("0"));
    f->Reixa->EntraACellActual();
    QApplication::processEvents();
    ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
    f->Reixa->InplaceEdit()->setText(U("10"));
    bool quedar = false;
    f->ReixaPolsatINTRO(quedar);
    EXPECT_TRUE(quedar);
    EXPECT_TRUE(f->PanellStock->isVisible());
    EXPECT_EQ(TextAMoneda(f->EReal->text().trimmed()), Money::fromInteger(4));
    EXPECT_EQ(TextAMoneda(f->Disponible->text().trimmed()), Money::fromInteger(4));
    EXPECT_EQ(TextAMoneda(f->Pendiente->text().trimmed()), Money::fromInteger(3));
    EXPECT_EQ(f->Sons, 1);
    Foto(f, QStringLiteral("stock"));
    quedar = false;
    f->ReixaPolsatINTRO(quedar);
    EXPECT_FALSE(quedar);
    f->Reixa->AmagaEditor(false);
    // Moving to another row hides the panel; an article without stock never warns.
    f->Reixa->SetRowCount(2);
    f->Reixa->Posiciona(q, 1);
    f->ReixaCellSelect(f->Reixa, q, 0);
    EXPECT_FALSE(f->PanellStock->isVisible());
    f->Reixa->SetCells(codi, 1, U("SERVEI"));
    f->Reixa->EntraACellActual();
    QApplication::processEvents();
    if (f->Reixa->MostrantInplaceEdit())
        f->Reixa->InplaceEdit()->setText(U("50"));
    quedar = false;
    f->ReixaPolsatINTRO(quedar);
    EXPECT_FALSE(quedar);
    EXPECT_FALSE(f->PanellStock->isVisible());
    f->Reixa->AmagaEditor(false);
}

TEST_P(FinestraDocument, InsertedRowTakesTheOriginNumberFromTheRowAbove)
{
    FinestraProva* f = Obre(eVenda);
    f->SeleccionaTipus(eFactura);
    Inicia(f, U("1"));
    // Every layout of the lines keeps a column for the number of origin (shown or after the shown ones).
    const int num = Col(f, kdcNumAlbara);
    ASSERT_GE(num, 0) << "the invoice lines have no column for the number of origin";
    f->Reixa->SetRowCount(3);
    f->Reixa->SetCells(num, 0, U("77"));
    f->Reixa->SetCells(num, 1, U("77"));
    f->ReixaUsuariHaInsertatFila(1);
    EXPECT_EQ(f->Reixa->Cells(num, 1), U("77"));
}

TEST_P(FinestraDocument, ClearingAndTheFooter)
{
    FinestraProva* f = Obre(eVenda);
    f->SeleccionaTipus(eComanda);
    Inicia(f, U("1"));
    ASSERT_EQ(f->Estat(), etAlta);
    f->Reixa->SetRowCount(3);
    f->Reixa->SetCells(f->ColumnaSlot(kdcCodi), 0, U("VINO"));
    f->Dto->setText(U("5"));
    f->Contrapartida->setText(U("62900000"));
    f->ImportTotal->setText(U("12,00"));
    // A click on the footer makes it short, and tall again.
    ASSERT_TRUE(f->MostraPeuGran);
    const int alt = f->PeuReixa->height();
    QTest::mouseClick(f->PeuReixa, Qt::LeftButton);
    EXPECT_FALSE(f->MostraPeuGran);
    EXPECT_EQ(f->PeuReixa->height(), kdvecl::AlcadaPeuPetit);
    EXPECT_FALSE(f->Suma[2]->isVisible());
    Foto(f, QStringLiteral("peu_petit"));
    QTest::mouseClick(f->PeuReixa, Qt::LeftButton);
    EXPECT_EQ(f->PeuReixa->height(), alt);
    EXPECT_TRUE(f->Suma[2]->isVisible());
    // Leaving the document clears everything and keeps the kind.
    QTest::mouseClick(f->BotoINI, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_EQ(f->TipusDocument, eComanda);
    EXPECT_EQ(f->Reixa->RowCount(), 1);
    EXPECT_TRUE(f->Reixa->EstaFilaBuida(0));
    EXPECT_FALSE(f->Reixa->isEnabled());
    for (tZ72Edit* e : {f->Client, f->Numero, f->Dto, f->Contrapartida})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_TRUE(f->ImportTotal->text().isEmpty());
    EXPECT_EQ(f->LPeuSumes->text(), U("SUMAS"));
    EXPECT_FALSE(f->HaDeGravar);
    EXPECT_FALSE(f->PanellStock->isVisible());
    // End on a new order without lines stores nothing and leaves the window empty.
    Inicia(f, U("1"));
    ASSERT_EQ(f->Estat(), etAlta);
    QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDLIN")).toInt(), 0);
}

TEST_P(FinestraDocument, PartyDataAndItsCreditColourUntilCleared)
{
    CreaVenedorZero();
    Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_DOMICIL,C_LOCALID,C_NIF,C_NUM_VEN,C_RIESGO,C_CRED_CON) "
                           "VALUES (5,'BAR CENTRAL','MAYOR 1','SORIA','B12345678',0,150,-100)"));
    Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_RIESGO,C_CRED_CON) "
                           "VALUES (6,'BAR SIN RIESGO',0,0,0)"));
    FinestraProva* f = Obre(eVenda);
    f->SeleccionaTipus(eComanda);
    const QColor inactiu = f->DadesCteCliPro->palette().color(QPalette::Window);
    f->Client->setFocus();
    f->Client->setText(U("5"));
    QTest::keyClick(f->Client, Qt::Key_Return);
    EXPECT_EQ(f->LEmpresaCte->text(), U("BAR CENTRAL"));
    EXPECT_EQ(f->LLocalidadCte->text(), U("SORIA"));
    EXPECT_EQ(f->LNIFCte->text(), U("B12345678"));
    EXPECT_EQ(f->DadesCteCliPro->palette().color(QPalette::Window), QColor(255, 208, 208));
    Foto(f, QStringLiteral("risc"));
    f->Client->setText(U("6"));
    QTest::keyClick(f->Client, Qt::Key_Return);
    EXPECT_EQ(f->LEmpresaCte->text(), U("BAR SIN RIESGO"));
    EXPECT_EQ(f->DadesCteCliPro->palette().color(QPalette::Window), inactiu);
    f->Client->setText(U("5"));
    QTest::keyClick(f->Client, Qt::Key_Return);
    f->PosaTotEnBlanc();
    EXPECT_TRUE(f->LEmpresaCte->text().isEmpty());
    EXPECT_EQ(f->DadesCteCliPro->palette().color(QPalette::Window), inactiu);
}

TEST_P(FinestraDocument, ChargeSubAccountWithoutTheAccountingDatabase)
{
    FinestraProva* f = Obre(eCompra);
    f->SeleccionaTipus(eFactura);
    f->Contrapartida->setFocus();
    struct Cas {
        const char* text;
        bool valid;
        int refusats;
    };
    for (const Cas& c : {Cas{"62900000", true, 0}, Cas{"20000001", true, 0}, Cas{"57000000", false, 1},
                         Cas{"63000000", false, 2}, Cas{"629", false, 2}}) {
        SCOPED_TRACE(c.text);
        QString t = U(c.text);
        EXPECT_EQ(f->ContrapartidaValida(t, true), c.valid);
        EXPECT_EQ(f->Refusats, c.refusats);
    }
}

TEST_P(FinestraDocument, AnInvoiceNumberNoInvoiceHasIsRefusedOnceTheSeriesHoldsInvoices)
{
    Executa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NOM_CLPR,F_TOTAL,F_FOR_PAGO,"
                           "F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB) VALUES ('C','A',1,:d,'',0,'0100000',0,0,0)"),
            {{QStringLiteral("d"), QDate(2026, 3, 10)}});
    FinestraProva* f = Obre(eVenda);
    f->SeleccionaTipus(eFactura);
    f->Client->setText(U("1"));
    f->CSerie->setText(U("A"));
    f->Numero->setFocus();
    f->Numero->setText(U("5"));
    QTest::keyClick(f->Numero, Qt::Key_Return);
    EXPECT_EQ(f->Missatges, QList<int>{39579});
    EXPECT_EQ(f->Estat(), etBuit);
}

TEST_P(FinestraDocument, EntryPointsOpenEachSideOnADocument)
{
    struct Cas {
        const char* nom;
        bool vendes;
        const char *canal, *serie, *numero, *part;
        tTipusDocument tipus;
        const char *client, *serieMostrada, *numeroMostrat, *numeroFCO;
    };
    const Cas casos[] = {
        {"sales delivery note", true, "C2", "A", "5", "12", eAlbara, "12", "A", "5", ""},
        {"sales invoice without series changes nothing", true, "C3", " ", "9", "13", eAlbara, "12", "A", "5", ""},
        {"sales invoice", true, "C3", "B", "6", "12", eFactura, "12", "B", "6", ""},
        {"purchase order", false, "P1", "B", "8", "3", eComanda, "3", "", "8", ""},
        {"purchase delivery note of series _", false, "P2", "_", "8", "3", eAlbara, "3", "_", "8", ""},
        {"purchase invoice", false, "P3", "B", "F-1", "3", eFactura, "3", "B", "", "F-1"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        if (c.vendes)
            TKDVECL::KDMostraProcesVendes(U(c.canal), U(c.serie), U(c.numero), U(c.part));
        else
            TKDVECL::KDMostraProcesCompres(U(c.canal), U(c.serie), U(c.numero), U(c.part));
        QApplication::processEvents();
        TKDVECL* f = TKDVECL::FinestraCostat(c.vendes ? eVenda : eCompra);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->TipusDocument, c.tipus);
        EXPECT_EQ(f->Client->text(), U(c.client));
        EXPECT_EQ(f->CSerie->text(), U(c.serieMostrada));
        EXPECT_EQ(f->Numero->text(), U(c.numeroMostrat));
        EXPECT_EQ(f->NumeroFCO->text(), U(c.numeroFCO));
        // No such document is stored, and the window says so under the footer.
        EXPECT_FALSE(f->LObservacions->text().isEmpty());
    }
    // One window per side.
    TKDVECL* abans = KDVECLVendes;
    TKDVECL::KDMostraProcesVendes(U("C0"), {}, {}, {});
    EXPECT_EQ(KDVECLVendes, abans);
    EXPECT_EQ(KDVECLVendes->TipusDocument, ePressupost);
    EXPECT_TRUE(KDVECLVendes->LObservacions->text().isEmpty());
    // A document being entered is left alone.
    KDVECLVendes->Client->setText(U("1"));
    KDVECLVendes->Numero->clear();
    KDVECLVendes->Numero->setFocus();
    QTest::keyClick(KDVECLVendes->Numero, Qt::Key_Return);
    ASSERT_EQ(KDVECLVendes->Estat(), etAlta);
    TKDVECL::KDMostraProcesVendes(U("C2"), U("A"), U("5"), U("12"));
    EXPECT_EQ(KDVECLVendes->TipusDocument, ePressupost);
    EXPECT_EQ(KDVECLVendes->Client->text(), U("1"));
}

TEST_P(FinestraDocument, TabsAndEntryFollowTheChannelRights)
{
    // No right on delivery notes: its tab is disabled, and asking for one opens the window on the
    // user's predefined kind without a document.
    SetConsultaNivellAcces([](int codi) { return codi == 39527 ? AcNingun : AcTotal; });
    DretsAccesPrograma().PosaFillPredefinitActual(39528);
    TKDVECL::KDMostraProcesVendes(U("C2"), U("A"), U("5"), U("12"));
    QApplication::processEvents();
    TKDVECL* f = KDVECLVendes;
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->PageControl->isTabEnabled(f->PageControl->indexOf(f->Pestanyes[eAlbara])));
    EXPECT_TRUE(f->PageControl->isTabEnabled(f->PageControl->indexOf(f->Pestanyes[eFactura])));
    EXPECT_EQ(f->TipusDocument, eFactura);
    EXPECT_TRUE(f->Client->text().isEmpty());
    // Read-only on invoices: a new invoice cannot be started.
    SetConsultaNivellAcces([](int codi) { return codi == 39528 ? AcLectura : AcTotal; });
    f->Numero->setFocus();
    QTest::keyClick(f->Numero, Qt::Key_Return);
    EXPECT_EQ(f->Estat(), etBuit);
    // No right on the window at all: nothing opens.
    delete KDVECLVendes;
    SetConsultaNivellAcces([](int) { return AcNingun; });
    TKDVECL::KDMostraProcesVendes(U("C3"), U("A"), U("1"), U("1"));
    EXPECT_EQ(KDVECLVendes, nullptr);
    DretsAccesPrograma().PosaFillPredefinitActual(39527);
}


TEST_P(FinestraDocument, PageKeysAndInsertOnTheGrid)
{
    FinestraProva* f = Obre(eVenda);
    f->SeleccionaTipus(eComanda);
    Inicia(f, U("1"));
    ASSERT_EQ(f->VECLPosicio, epGridCodi);
    auto prem = [f](int tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        int k = tecla;
        f->FormKeyDown(k, mods);
        return k;
    };
    // The empty last row of a sales order: Page Down clicks line button E and Page Up line button
    // D only while it is enabled; both take the key and run the line import (no "not available"
    // notice any more).
    EXPECT_EQ(prem(Qt::Key_PageDown), 0);
    f->Boto2LinD->setEnabled(false);
    EXPECT_EQ(prem(Qt::Key_PageUp), 0);
    f->Boto2LinD->setEnabled(true);
    EXPECT_EQ(prem(Qt::Key_PageUp), 0);
    // Insert on the empty row with its editor open goes to the Insert button, through the real
    // key: it pastes the lines on the clipboard.
    kdvecl::tKDLiniaPortaretalls linia;
    linia.PosaValor(U("ColCodi"), U("SERVEI"));
    linia.PosaValor(U("ColDescripcio"), U("SERVICIO"));
    linia.PosaValor(U("ColCantidad"), U("1"));
    auto* dades = new QMimeData;
    dades->setData(tZ72Clipboard::TipusMime(U("KDVECL Ver004")), kdvecl::EscriuLiniesKDVECL({linia}));
    QGuiApplication::clipboard()->setMimeData(dades);
    const int codi = Col(f, kdcCodi);
    ASSERT_TRUE(f->Reixa->Posiciona(codi, 0));
    f->Reixa->EntraACellActual();
    QApplication::processEvents();
    ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
    QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Insert);
    EXPECT_EQ(f->Reixa->Cells(codi, 0), U("SERVEI"));
    // A row with an article: Page Up clicks nothing and Insert copies.
    f->Reixa->AmagaEditor(false);
    ASSERT_TRUE(f->Reixa->Posiciona(codi, 0));
    f->Reixa->SetCells(codi, 0, U("VINO"));
    f->Reixa->SetCells(Col(f, kdcPreu), 0, U("5,00"));
    prem(Qt::Key_Insert);
    prem(Qt::Key_PageUp);
}

TEST_P(FinestraDocument, ChargeSubAccountEnterAndBackspace)
{
    FinestraProva* f = Obre(eCompra);
    f->SeleccionaTipus(eFactura);
    f->activateWindow();
    // The field as the footer of a purchase invoice of concept lines offers it; the keys are the
    // field's own, so the bar is held still meanwhile.
    f->PosaPosicio(epContrapartida);
    f->ParatRefresc = true;
    f->LImprCobr->show();
    f->EditImprCobr->show();
    f->EditImprCobr->setEnabled(true);
    f->LContrapartida->show();
    f->Contrapartida->show();
    f->Contrapartida->setEnabled(true);
    f->Contrapartida->setFocus();
    f->Contrapartida->setText(U("62900000"));
    QApplication::processEvents();
    // Enter confirms as the End button does: an empty window has nothing to save.
    QTest::keyClick(f->Contrapartida, Qt::Key_Return);
    EXPECT_EQ(f->Estat(), etBuit);
    // Backspace inside the text edits it and stays.
    f->Contrapartida->setCursorPosition(8);
    QTest::keyClick(f->Contrapartida, Qt::Key_Backspace);
    EXPECT_EQ(f->Contrapartida->text(), U("6290000"));
    EXPECT_TRUE(f->Contrapartida->hasFocus());
    // Backspace from the start, or over the whole text, goes back to the amount paid.
    f->Contrapartida->setText(U("62900000"));
    f->Contrapartida->setCursorPosition(0);
    QTest::keyClick(f->Contrapartida, Qt::Key_Backspace);
    EXPECT_EQ(f->Contrapartida->text(), U("62900000"));
    EXPECT_TRUE(f->EditImprCobr->hasFocus());
    f->Contrapartida->setFocus();
    f->Contrapartida->selectAll();
    QTest::keyClick(f->Contrapartida, Qt::Key_Backspace);
    EXPECT_EQ(f->Contrapartida->text(), U("62900000"));
    EXPECT_TRUE(f->EditImprCobr->hasFocus());
}

TEST_P(FinestraDocument, LineVatKeyComesFromTheArticleForTheParty)
{
    CreaVenedorZero();
    Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_CL_IVA) VALUES (7,'EXENTO',0,'E')"));
    Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_CL_IVA) VALUES (8,'NORMAL',0,'A')"));
    Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES ('PAN','PAN',3)"));
    FinestraProva* f = Obre(eVenda);
    f->SeleccionaTipus(eFactura);
    struct Cas {
        const char *client, *codi, *clau;
    };
    for (const Cas& c : {Cas{"8", "PAN", "3"}, Cas{"7", "PAN", "0"}, Cas{"8", "0", "1"}}) {
        SCOPED_TRACE(std::string(c.client) + " " + c.codi);
        f->PosaTotEnBlanc();
        f->Client->setFocus();
        f->Client->setText(U(c.client));
        QTest::keyClick(f->Client, Qt::Key_Return);
        Inicia(f, U(c.client));
        ASSERT_EQ(f->Estat(), etAlta);
        const int iva = Col(f, kdcTipusIva);
        ASSERT_GE(iva, 0);
        f->Reixa->SetCells(Col(f, kdcCodi), 0, U(c.codi));
        ASSERT_TRUE(f->Reixa->Posiciona(iva, 0));
        f->ReixaCellSelect(f->Reixa, Col(f, kdcCodi), 0);
        EXPECT_EQ(f->Reixa->Cells(iva, 0), U(c.clau));
        // A key already there stays.
        f->Reixa->SetCells(iva, 0, U("2"));
        f->ReixaCellSelect(f->Reixa, Col(f, kdcCodi), 0);
        EXPECT_EQ(f->Reixa->Cells(iva, 0), U("2"));
    }
}

TEST_P(FinestraDocument, DigitalLevyAndGreenDotAtOpening)
{
    Executa(QStringLiteral("UPDATE KDINI SET I_CANONDIG='S'"));
    context.RefrescaValorsTaulaINI();
    // This program never uses the digital-levy article.
    FinestraProva* f = Obre(eVenda);
    EXPECT_FALSE(f->fPendentCrearArticleCANON_DIG);
    // The green-dot texts were read once, the empty one kept as a character of code 0; opening
    // the tables again reads nothing more.
    EXPECT_EQ(f->LecturesPuntVerd, 2);
    EXPECT_EQ(f->TxtPuntVerd_Idioma1, U("Punto Verde:"));
    EXPECT_EQ(f->TxtPuntVerd_Idioma2, QString(QChar(0)));
    f->ObraTaules();
    EXPECT_EQ(f->LecturesPuntVerd, 2);
    delete f;
    vendes = nullptr;
    // Under another product name, sales with the levy on and no article must create it first;
    // purchases never.
    FinestraProva::Programa = U("ALTRE");
    f = Obre(eVenda);
    EXPECT_TRUE(f->fPendentCrearArticleCANON_DIG);
    EXPECT_FALSE(Obre(eCompra)->fPendentCrearArticleCANON_DIG);
}

TEST_P(FinestraDocument, FooterTitlesFollowTheParty)
{
    CreaVenedorZero();
    Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_CL_IVA,C_DTO_GRAL) VALUES (9,'CON RECARGO',0,'R',5)"));
    Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_CL_IVA) VALUES (10,'EXENTO',0,'E')"));
    // The program's own texts, as it runs with them.
    ASSERT_TRUE(Idioma().ObraLlibreria(QStringLiteral("VQ"), false, 1, testsupport::SourceDir() + QStringLiteral("/data/lang")));
    auto textos = std::make_shared<TextCatalogue>();
    ASSERT_TRUE(textos->Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt"))));
    SetTextSource(0, textos);
    const auto tanca = qScopeGuard([] {
        SetTextSource(0, nullptr);
        Idioma().TancaLlibreria();
    });
    FinestraProva* f = Obre(eVenda, QSize(1024, 700));
    f->SeleccionaTipus(eAlbara);
    const QString iva = U("IVA incluido en los importes según la normativa vigente");
    const QString req = U("Operación sujeta a recargo de equivalencia");
    // Each footer label's text as drawn, by its alignment.
    auto text = [](QLabel* l) {
        const int w = l->fontMetrics().horizontalAdvance(l->text());
        const int x = l->alignment() & Qt::AlignLeft ? l->x() : l->geometry().right() + 1 - w;
        return QRect(x, l->y(), w, l->height());
    };
    // From 800 pixels up no footer text overlaps another or leaves the footer; a title is its
    // legend whole or the column's short caption, never a cut legend; the whole legend is the hint.
    auto comprova = [&](const QString& legendaIva, const QString& legendaReq, const QString& ivaA1366,
                        const QString& reqA1366) {
        for (const int amplada : {800, 900, 1024, 1366}) {
            SCOPED_TRACE(amplada);
            f->resize(amplada, 700);
            QApplication::processEvents();
            if (amplada == 800 || amplada == 1366)
                Foto(f, QStringLiteral("peu_%1_%2").arg(legendaReq.isEmpty() ? U("iva") : U("recarrec")).arg(amplada));
            EXPECT_EQ(f->LPeuIVA->toolTip(), legendaIva);
            EXPECT_EQ(f->LPeuREQ->toolTip(), legendaReq);
            EXPECT_TRUE(f->LPeuIVA->text() == legendaIva || f->LPeuIVA->text() == U("IVA"))
                << f->LPeuIVA->text().toStdString();
            EXPECT_TRUE(f->LPeuREQ->text() == legendaReq || f->LPeuREQ->text() == U("R. EQUIVAL."))
                << f->LPeuREQ->text().toStdString();
            if (amplada == 1366) {
                EXPECT_EQ(f->LPeuIVA->text(), ivaA1366);
                EXPECT_EQ(f->LPeuREQ->text(), reqA1366);
            }
            QList<QLabel*> etiquetes;
            for (QLabel* l : f->PeuReixa->findChildren<QLabel*>())
                if (l->isVisibleTo(f->PeuReixa) && !l->text().isEmpty())
                    etiquetes << l;
            for (QLabel* l : etiquetes) {
                EXPECT_GE(text(l).left(), 0) << l->objectName().toStdString();
                EXPECT_LE(text(l).right(), f->PeuReixa->width()) << l->objectName().toStdString();
                for (QLabel* m : etiquetes) {
                    if (l != m) {
                        EXPECT_FALSE(text(l).intersects(text(m)))
                            << l->objectName().toStdString() << " " << m->objectName().toStdString();
                    }
                }
            }
        }
        f->resize(1024, 700);
        QApplication::processEvents();
    };
    // No party yet: the VAT legend, whole on a wide window (over the unused surcharge column).
    comprova(iva, QString(), iva, QString());
    EXPECT_TRUE(f->LPeuREQ->text().isEmpty());
    // A party with surcharge, a discount and a line: the VAT column keeps to itself.
    f->Dto->setText(U("5"));
    f->Client->setFocus();
    f->Client->setText(U("9"));
    QTest::keyClick(f->Client, Qt::Key_Return);
    EXPECT_TRUE(f->LPeuDto->text().endsWith(U("5%"))) << f->LPeuDto->text().toStdString();
    // Amounts as wide as a large document's in every column.
    for (int i = 0; i < 3; ++i) {
        for (QLabel* l : {f->Suma[size_t(i)], f->DtoPeu[size_t(i)], f->Base[size_t(i)], f->TotIva[size_t(i)],
                          f->TotRe[size_t(i)]})
            l->setText(U("12.345,67"));
        f->Iva[size_t(i)]->setText(U("21,0%"));
        f->Re[size_t(i)]->setText(U("5,2%"));
    }
    f->ImportTotal->setText(U("123.456,78"));
    comprova(iva, req, U("IVA"), req);
    Foto(f, QStringLiteral("peu_recarrec"));
    f->Client->setText(U("10"));
    QTest::keyClick(f->Client, Qt::Key_Return);
    // An exempt party: neither legend, nor their captions.
    EXPECT_TRUE(f->LPeuIVA->toolTip().isEmpty());
    EXPECT_TRUE(f->LPeuIVA->text().isEmpty());
    EXPECT_TRUE(f->LPeuREQ->toolTip().isEmpty());
    EXPECT_TRUE(f->LPeuREQ->text().isEmpty());
    // Clearing forgets the party: the plain titles again.
    f->PosaTotEnBlanc();
    EXPECT_EQ(f->LPeuIVA->toolTip(), iva);
    EXPECT_TRUE(f->LPeuREQ->toolTip().isEmpty());
    EXPECT_TRUE(f->LPeuDto->text().isEmpty());
}

EMPRESA_PROVA_MOTORS(FinestraDocument);

// --- Stored documents in the window ---------------------------------------------------------------

class DocumentsFinestra : public FinestraDocument {
protected:
    void SetUp() override
    {
        FinestraDocument::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_DTO_PP,C_FOR_PAGO,C_REM_BCO,C_COMENTAR,C_SIS_FACT) "
                  "VALUES (25,'BAR CENTRAL',0,2,'0130030',7,'!NO SERVIR SIN PAGAR',0)"));
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_COMENTAR,C_SIS_FACT) "
                  "VALUES (26,'CAFE NOU',0,'+PAGA AL CONTADO',9)"));
        Executa(U("UPDATE KDINI SET I_IVA1=21, I_IVA2=10, I_DEC_MON=2"));
        context.RefrescaValorsTaulaINI();
    }
    // The window active, its focus events delivered.
    void Activa(QWidget* f)
    {
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f, 2000)) << "the window did not become active";
        QApplication::processEvents();
    }
    void Linia(const QString& canal, const QString& serie, int doc, int linia, int part, const QString& codi, int iva,
               const QVariant& alb = QVariant())
    {
        Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,L_FOR_PAGO,"
                  "L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_ADIC1,L_ADIC2,L_TIPO_IVA,L_DTO,L_P_UNIT,"
                  "L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES (:canal,:serie,:doc,:linia,:alb,:part,0,0,"
                  "'0100000',0,:data,:data,:codi,'VINO TINTO',' ','','',:iva,0,2.5,4,0,0,0,'X')"),
                {{U("canal"), canal}, {U("serie"), serie}, {U("doc"), doc}, {U("linia"), linia}, {U("alb"), alb},
                 {U("part"), part}, {U("data"), QDate(2026, 3, 10)}, {U("codi"), codi}, {U("iva"), iva}});
    }
    void Identifica(FinestraProva* f, const QString& client, const QString& numero)
    {
        f->Client->setText(client);
        f->Numero->setFocus();
        f->Numero->setText(numero);
        QTest::keyClick(f->Numero, Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_P(DocumentsFinestra, PartyAndNumberLoadAStoredDocumentOrStartANewOne)
{
    Linia(U("C2"), U("A"), 30, 1, 25, U("VINO"), 1, 30);
    Linia(U("C2"), U("A"), 30, 2, 25, U("SERVEI"), 1, 30);
    Executa(U("UPDATE KDINI SET I_N_ALBAR=41"));
    FinestraProva* f = Obre(eVenda, QSize(1024, 768));
    f->SeleccionaTipus(eAlbara);
    Identifica(f, U("25"), U("30"));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->Reixa->RowCount(), 2);
    EXPECT_EQ(f->Reixa->Cells(Col(f, kdcCodi), 1), U("SERVEI"));
    EXPECT_EQ(TextAMoneda(f->Reixa->Cells(Col(f, kdcQuantitat), 0)), Money::fromInteger(4));
    EXPECT_EQ(TextAMoneda(f->Reixa->Cells(Col(f, kdcImport), 0)), Money::fromInteger(10));
    // The footer is added up from the lines: base 20 at 21 %.
    EXPECT_EQ(TextAMoneda(f->ImportTotal->text()), Money::fromDouble(24.2));
    EXPECT_EQ(TextAMoneda(f->Base[0]->text()), Money::fromInteger(20));
    EXPECT_EQ(TextAMoneda(f->TotIva[0]->text()), Money::fromDouble(4.2));
    EXPECT_EQ(f->Data->text(), U("10/03/26"));
    // A shown document is not changed from the grid.
    EXPECT_FALSE(f->Reixa->ObtePropietatsCelda(Col(f, kdcQuantitat), 0).Editable);
    EXPECT_TRUE(f->Missatges.isEmpty());
    Foto(f, QStringLiteral("carregat"));
    // Another customer's number is refused and nothing is loaded.
    QTest::mouseClick(f->BotoINT, Qt::LeftButton);
    Identifica(f, U("1"), U("30"));
    EXPECT_EQ(f->Missatges, QList<int>{39621});
    EXPECT_EQ(f->Estat(), etBuit);
    // The party alone starts a new delivery note with the next number, holding the customer.
    f->Missatges.clear();
    f->PosaTotEnBlanc();
    Identifica(f, U("25"), QString());
    ASSERT_EQ(f->Estat(), etAlta);
    EXPECT_EQ(f->Numero->text(), U("42"));
    EXPECT_TRUE(f->EsAlbaraVendaAmbNumeracioAutomatica);
    EXPECT_EQ(f->LObservacions->text(), U("NO SERVIR SIN PAGAR"));
    EXPECT_EQ(f->LObservacions->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(f->PPago->text(), U("2"));
    EXPECT_EQ(f->Banc->text(), U("7"));
    tZ72BDLock altre;
    EXPECT_FALSE(altre.Get_Lock(U("CLI=25"), tZ72BD_Empresa, U("MARTA")));
    // Clearing the window lets the customer go.
    f->PosaTotEnBlanc();
    EXPECT_TRUE(altre.Get_Lock(U("CLI=25"), tZ72BD_Empresa, U("MARTA")));
    // Held by another user: refused, naming her.
    Identifica(f, U("25"), QString());
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_EQ(f->Missatges, QList<int>{39214});
    EXPECT_TRUE(f->Arguments.contains(U("MARTA")));
    altre.Release_Lock();
}

// The notes label of a stored document tells who wrote it, by the user's name.
TEST_P(DocumentsFinestra, AStoredDocumentShowsItsUserByName)
{
    ASSERT_TRUE(context.ConnexioComu().ExecSQL(U("UPDATE USUARIOS SET U_NOMBRE='Supervisor' WHERE U_CODIGO='X'")));
    Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_SIS_FACT) VALUES (27,'SIN NOTAS',0,0)"));
    Linia(U("C2"), U("A"), 31, 1, 27, U("VINO"), 1, 31);
    FinestraProva* f = Obre(eVenda, QSize(1024, 768));
    f->SeleccionaTipus(eAlbara);
    Identifica(f, U("27"), U("31"));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->LObservacions->text(), U("Supervisor"));
}

TEST_P(DocumentsFinestra, AFourthVatTypeShowsThePartReadOnlyAndNeverSaves)
{
    for (int l = 1; l <= 5; ++l)
        Linia(U("C0"), U("A"), 7, l, 25, U("VINO"), l == 5 ? 1 : l - 1);
    FinestraProva* f = Obre(eVenda);
    f->SeleccionaTipus(ePressupost);
    Identifica(f, U("25"), U("7"));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_TRUE(f->DocumentParcial);
    EXPECT_EQ(f->Reixa->RowCount(), 3);
    EXPECT_EQ(f->Missatges, QList<int>{39654});
    EXPECT_EQ(f->LObservacions->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(f->Reixa->ObtePropietatsCelda(Col(f, kdcCodi), 0).Editable);
    // The confirm button says so again instead of saving.
    f->Missatges.clear();
    f->BotoFINClick();
    EXPECT_EQ(f->Missatges, QList<int>{39654});
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C0' AND L_NUM_DOC=7")).toInt(), 5);
    f->PosaTotEnBlanc();
    EXPECT_FALSE(f->DocumentParcial);
}

TEST_P(DocumentsFinestra, LeavingThePartyAndTheSeries)
{
    FinestraProva* f = Obre(eVenda);
    f->SeleccionaTipus(eAlbara);
    f->activateWindow();
    // Billing system 9 on a delivery note asks; No leaves the party's terms out.
    f->RespostaConfirma = false;
    f->Client->setText(U("26"));
    EXPECT_EQ(f->CarregaDadesClientProveidor(true), 4);
    EXPECT_EQ(f->Missatges, QList<int>{39651});
    // The question names the billing system (9 counts as 4, the fifth name of the list).
    EXPECT_EQ(f->Arguments.size(), 1);
    EXPECT_FALSE(f->Arguments.value(0).trimmed().isEmpty());
    // Yes: the terms and the "+" notes' box for a customer typed now.
    f->Missatges.clear();
    f->RespostaConfirma = true;
    EXPECT_EQ(f->CarregaDadesClientProveidor(true), 1);
    EXPECT_EQ(f->Missatges, (QList<int>{39651, 39663}));
    EXPECT_EQ(f->LObservacions->text(), U("PAGA AL CONTADO"));
    // A party that does not exist is not loaded.
    f->Client->setText(U("77"));
    EXPECT_EQ(f->CarregaDadesClientProveidor(true), 2);
    // The series: "_" turns the party negative, another series positive; on invoices a series
    // after U is refused.
    f->Client->setText(U("25"));
    f->CSerie->setText(U("_"));
    EXPECT_TRUE(f->CSerieExit());
    EXPECT_EQ(f->Client->text(), U("-25"));
    f->CSerie->setText(U(" "));
    EXPECT_TRUE(f->CSerieExit());
    EXPECT_EQ(f->Client->text(), U("25"));
    f->SeleccionaTipus(eFactura);
    f->Missatges.clear();
    f->CSerie->setText(U("V"));
    EXPECT_FALSE(f->CSerieExit());
    EXPECT_EQ(f->Missatges, QList<int>{39575});
    EXPECT_EQ(f->Arguments.last(), U("U"));
    // "-0" on an invoice: occasional party of series "_".
    QString v = U("-0");
    f->Client->setText(U("-0"));
    EXPECT_TRUE(f->ClientValida(v, true));
    EXPECT_EQ(v, U("0"));
    EXPECT_EQ(f->CSerie->text(), U("_"));
    EXPECT_TRUE(f->HemEntratClientMenysCero);
    QString n = U("1000000");
    f->Missatges.clear();
    EXPECT_FALSE(f->NumeroValida(n, true));
    EXPECT_EQ(f->Missatges, QList<int>{39615});
}

TEST_P(DocumentsFinestra, CreditLimitAndFiscalYearStopANewDocument)
{
    // A customer whose credit is -1 is always over it: a new document is refused.
    Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_CRED_CON,C_RIESGO) VALUES (27,'SIN CREDITO',0,-1,0)"));
    FinestraProva* f = Obre(eVenda);
    f->SeleccionaTipus(eAlbara);
    Identifica(f, U("27"), QString());
    EXPECT_EQ(f->Missatges, QList<int>{39635});
    EXPECT_EQ(f->Estat(), etBuit);
    tZ72BDLock altre;
    EXPECT_TRUE(altre.Get_Lock(U("CLI=27"), tZ72BD_Empresa, U("MARTA")));
    altre.Release_Lock();
    // Credit 0 never warns; a delivery note dated outside the fiscal year is refused on leaving
    // the date, one inside it passes.
    f->Missatges.clear();
    f->PosaTotEnBlanc();
    Identifica(f, U("25"), QString());
    ASSERT_EQ(f->Estat(), etAlta);
    EXPECT_TRUE(f->Missatges.isEmpty());
    f->Data->setText(U("31/12/25"));
    EXPECT_FALSE(f->DataExit());
    EXPECT_EQ(f->Missatges, QList<int>{39938});
    f->Data->setText(U("02/01/26"));
    EXPECT_TRUE(f->DataExit());
}

// Home abandons the document: the field it leaves is not checked (a series refused, a date
// outside the fiscal year, a delivery date before the document's); leaving the same field for
// another one checks it. End leaves the number of a document being typed unchecked.
// Line button D at the footer of a shown sales document cycles the amount column through
// commissions, profit and amounts; taking the document for change shows the amounts again.
TEST_P(DocumentsFinestra, TheAmountColumnCyclesAndShowsAmountsWhenTheDocumentIsChanged)
{
    Linia(U("C2"), U("A"), 30, 1, 25, U("VINO"), 1, 30);
    FinestraProva* f = Obre(eVenda);
    Activa(f);
    f->SeleccionaTipus(eAlbara);
    Identifica(f, U("25"), U("30"));
    ASSERT_EQ(f->Estat(), etMostra);
    ASSERT_EQ(f->VECLPosicio, epPeu);
    const int col = f->ColumnaSlot(kdcImport);
    ASSERT_GE(col, 0);
    const QString import = f->Reixa->Cells(col, 0);
    ASSERT_FALSE(import.trimmed().isEmpty());
    const struct {
        TKDVECL::tQuePinta que;
        int slot;
    } cicle[] = {{TKDVECL::pComisions, kdcComissio}, {TKDVECL::pBenefici, kdcBenefici}, {TKDVECL::pImport, kdcImport}};
    // The footer's total is titled after what the column shows.
    QStringList titols{f->LPeuTotal->text()};
    for (const auto& c : cicle) {
        f->Boto2LinDClick();
        EXPECT_EQ(f->QuePinta, c.que);
        // The same grid column now holds the chosen values, the amounts kept aside.
        EXPECT_EQ(f->SlotColumna(col), c.slot);
        EXPECT_EQ(f->Reixa->Cells(f->ColumnaSlot(kdcImport), 0), import);
        titols << f->LPeuTotal->text();
    }
    EXPECT_EQ(titols.first(), titols.last());
    EXPECT_EQ(QSet<QString>(titols.begin(), titols.end()).size(), 3) << titols.join(U("|")).toStdString();
    EXPECT_EQ(f->Reixa->Cells(col, 0), import);
    f->Boto2LinDClick();
    ASSERT_EQ(f->QuePinta, TKDVECL::pComisions);
    f->Dto->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->Estat(), etModificant);
    EXPECT_EQ(f->QuePinta, TKDVECL::pImport);
    EXPECT_EQ(f->SlotColumna(col), kdcImport);
    EXPECT_EQ(f->Reixa->Cells(col, 0), import);
    QTest::mouseClick(f->BotoINI, Qt::LeftButton);
    QApplication::processEvents();
}

TEST_P(DocumentsFinestra, HomeAndEndPassOverTheChecksOfTheFieldTheyLeave)
{
    FinestraProva* f = Obre(eVenda);
    Activa(f);
    struct Cas {
        const char* nom;
        tTipusDocument tipus;
        bool alta;  // a document being typed (else an empty window)
        tZ72Edit* TKDVECL::*camp;
        const char* text;
        int missatge;  // when left for another field
    } casos[] = {
        {"quotation series B", ePressupost, false, &TKDVECL::CSerie, "B", 39578},
        {"delivery note dated outside the year", eAlbara, true, &TKDVECL::Data, "31/12/25", 39938},
        {"delivery date before the date", ePressupost, true, &TKDVECL::DataEntrega, "01/01/26", 39631},
    };
    for (const Cas& c : casos) {
        for (const bool inici : {false, true}) {
            SCOPED_TRACE(std::string(c.nom) + (inici ? " (Home)" : " (another field)"));
            f->PosaTotEnBlanc();
            f->SeleccionaTipus(c.tipus);
            f->Missatges.clear();
            if (c.alta) {
                Identifica(f, U("25"), QString());
                ASSERT_EQ(f->Estat(), etAlta);
                f->Data->setText(U("10/03/26"));
            } else {
                f->Client->setText(U("25"));
            }
            tZ72Edit* e = f->*c.camp;
            e->setFocus();
            QApplication::processEvents();
            ASSERT_TRUE(e->hasFocus());
            e->setText(U(c.text));
            f->Missatges.clear();
            if (inici) {
                // The field is left while Home is held down (as when the press moves the focus),
                // then the document is abandoned on letting it go.
                QTest::mousePress(f->BotoINI, Qt::LeftButton);
                f->Client->setFocus();
                QApplication::processEvents();
                EXPECT_EQ(f->Missatges, QList<int>());
                EXPECT_EQ(e->text(), U(c.text));
                QTest::mouseRelease(f->BotoINI, Qt::LeftButton);
                QApplication::processEvents();
                EXPECT_EQ(f->Missatges, QList<int>());
                EXPECT_EQ(f->Estat(), etBuit);
                EXPECT_EQ(f->BotoPolsat, TKDVECL::bpCap);
            } else {
                f->Client->setFocus();
                QApplication::processEvents();
                EXPECT_EQ(f->Missatges, QList<int>{c.missatge});
            }
        }
    }
    // A new order's number typed over with another order's of the customer: refused on leaving
    // it (39226), passed over when End is being pressed.
    Linia(U("C1"), U("A"), 40, 1, 25, U("VINO"), 1, 7);
    for (const bool fi : {false, true}) {
        SCOPED_TRACE(fi ? "End" : "another field");
        f->PosaTotEnBlanc();
        f->SeleccionaTipus(eComanda);
        Identifica(f, U("25"), QString());
        ASSERT_EQ(f->Estat(), etAlta);
        f->Numero->setFocus();
        QApplication::processEvents();
        f->Numero->setText(U("7"));
        f->Missatges.clear();
        f->BotoPolsat = fi ? TKDVECL::bpFIN : TKDVECL::bpCap;
        f->Client->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f->Missatges, fi ? QList<int>() : QList<int>{39226});
        f->BotoPolsat = TKDVECL::bpCap;
    }
    f->PosaTotEnBlanc();
}

TEST_P(DocumentsFinestra, DeliveryDateAndTemplatePaymentFormChecks)
{
    FinestraProva* f = Obre(eVenda);
    Activa(f);
    // A delivery date before the document's: 39631 on quotations and orders, 39632 on delivery
    // notes; the same day and a blank date pass.
    struct Cas {
        tTipusDocument tipus;
        const char* entrega;
        int missatge;
    };
    const Cas casos[] = {{ePressupost, "09/03/26", 39631}, {eComanda, "09/03/26", 39631},
                         {eAlbara, "09/03/26", 39632}, {eAlbara, "10/03/26", 0},
                         {ePressupost, "11/03/26", 0},   {ePressupost, "", 0}};
    for (const Cas& c : casos) {
        f->SeleccionaTipus(c.tipus);
        f->Missatges.clear();
        f->Data->setText(U("10/03/26"));
        f->DataEntrega->setText(U(c.entrega));
        EXPECT_EQ(f->DataEntregaExit(), c.missatge == 0) << c.tipus << " " << c.entrega;
        EXPECT_EQ(f->Missatges, c.missatge ? QList<int>{c.missatge} : QList<int>{}) << c.tipus << " " << c.entrega;
    }
    // Leaving it in the window sends the focus back to it; a Backspace at its start skips the check.
    f->SeleccionaTipus(ePressupost);
    Identifica(f, U("25"), QString());
    ASSERT_EQ(f->Estat(), etAlta);
    f->Data->setText(U("10/03/26"));
    f->DataEntrega->setFocus();
    QApplication::processEvents();
    f->DataEntrega->setText(U("01/03/26"));
    f->Missatges.clear();
    f->Dto->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->Missatges, QList<int>{39631});
    EXPECT_TRUE(f->DataEntrega->hasFocus());
    f->DataEntrega->setCursorPosition(0);
    QTest::keyClick(f->DataEntrega, Qt::Key_Backspace);
    f->Missatges.clear();
    f->Dto->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(f->Missatges.isEmpty());
    f->PosaTotEnBlanc();
    // The payment form of a sales template: at least 100000 and at most 12 in its last two digits.
    f->SeleccionaTipus(ePlantilla);
    const std::pair<const char*, int> formes[] = {
        {"0099999", 39705}, {"0130030", 39706}, {"0130013", 39706}, {"0130012", 0}, {"0100000", 0}};
    for (const auto& [codi, missatge] : formes) {
        f->Missatges.clear();
        QString v = U(codi);
        EXPECT_EQ(f->FCobraValida(v, true), missatge == 0) << codi;
        EXPECT_EQ(f->Missatges, missatge ? QList<int>{missatge} : QList<int>{}) << codi;
    }
    // A template's code up to 100000 shows no readable terms; another kind shows them.
    f->FCobra->setText(U("0100000"));
    EXPECT_TRUE(f->Condicions->text().isEmpty());
    f->SeleccionaTipus(eFactura);
    f->Missatges.clear();
    QString v = U("0130030");
    EXPECT_TRUE(f->FCobraValida(v, true));
    EXPECT_TRUE(f->Missatges.isEmpty());
    f->FCobra->setText(U("0130030"));
    EXPECT_FALSE(f->Condicions->text().isEmpty());
}

TEST_P(DocumentsFinestra, APartyThatDoesNotExistOpensTheSearch)
{
    // The search of each side and kind.
    FinestraProva* f = Obre(eVenda);
    const std::pair<tTipusDocument, int> vendes[] = {
        {ePlantilla, 10045}, {ePressupost, 10038}, {eComanda, 10046}, {eAlbara, 10046}, {eFactura, 10045}};
    for (const auto& [tipus, codi] : vendes) {
        f->SeleccionaTipus(tipus);
        EXPECT_EQ(f->CodiCercaParticipant(), codi) << tipus;
    }
    FinestraProva* p = Obre(eCompra);
    p->SeleccionaTipus(eAlbara);
    EXPECT_EQ(p->CodiCercaParticipant(), 10040);
    p->SeleccionaTipus(eFactura);
    ASSERT_GE(p->CodiCercaParticipant(), 0);
    EXPECT_EQ(context.Taules[size_t(p->CodiCercaParticipant())].Nom, U("KDPRO"));
    delete p;
    compres = nullptr;
    // Customer 99 does not exist: the search opens on the party and the one chosen is taken as
    // if typed.
    Activa(f);
    f->SeleccionaTipus(eFactura);
    f->RespostaCerca = U("25");
    f->Client->setFocus();
    f->Client->setText(U("99"));
    f->Numero->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(f->Cerques, QList<int>{10045});
    EXPECT_EQ(f->Client->text(), U("25"));
    EXPECT_EQ(f->LEmpresaCte->text(), U("BAR CENTRAL"));
    EXPECT_TRUE(f->Missatges.isEmpty());
    // Cancelled: the party stays as typed, with the focus on it.
    f->PosaTotEnBlanc();
    f->Cerques.clear();
    f->RespostaCerca.clear();
    f->Client->setFocus();
    f->Client->setText(U("98"));
    f->Numero->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(f->Cerques, QList<int>{10045});
    EXPECT_EQ(f->Client->text(), U("98"));
    EXPECT_TRUE(f->Client->hasFocus());
    // A pre-customer goes only on quotations: an order opens the search without loading it.
    Executa(U("UPDATE KDINI SET I_PRECLI='S', I_NPRECLI=50000"));
    context.RefrescaValorsTaulaINI();
    f->PosaTotEnBlanc();
    f->SeleccionaTipus(eComanda);
    f->Cerques.clear();
    f->Client->setFocus();
    f->Client->setText(U("50001"));
    f->Numero->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(f->Cerques, QList<int>{10046});
    EXPECT_TRUE(f->LEmpresaCte->text().isEmpty());
}

TEST_P(DocumentsFinestra, PricesWithVatAndTheFooterFromTheLines)
{
    // Customer 28 buys at a price level that includes VAT: the stored net price 2.50 shows as
    // 3.03 (21 %), and the footer adds the lines up to the same total.
    Executa(U("UPDATE KDINI SET I_IVA_INC='S'"));
    context.RefrescaValorsTaulaINI();
    Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_TARIFA) VALUES (28,'HOTEL SOL',0,1)"));
    Linia(U("C0"), U("A"), 12, 1, 28, U("VINO"), 1);
    Linia(U("C0"), U("A"), 13, 1, 25, U("VINO"), 1);
    Linia(U("C0"), U("A"), 13, 2, 25, U("SERVEI"), 2);
    FinestraProva* f = Obre(eVenda);
    f->SeleccionaTipus(ePressupost);
    Identifica(f, U("28"), U("12"));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(TextAMoneda(f->Reixa->Cells(Col(f, kdcPreu), 0)), Money::fromDouble(3.03));
    EXPECT_EQ(TextAMoneda(f->Reixa->Cells(Col(f, kdcImport), 0)), Money::fromDouble(12.12));
    EXPECT_EQ(TextAMoneda(f->ImportTotal->text()), Money::fromDouble(12.12));
    // Net prices: two VAT bands, each in its own footer row.
    QTest::mouseClick(f->BotoINT, Qt::LeftButton);
    Identifica(f, U("25"), U("13"));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(TextAMoneda(f->Reixa->Cells(Col(f, kdcPreu), 0)), Money::fromDouble(2.5));
    EXPECT_EQ(TextAMoneda(f->Base[0]->text()), Money::fromInteger(10));
    EXPECT_EQ(TextAMoneda(f->Base[1]->text()), Money::fromInteger(10));
    EXPECT_EQ(f->PeuBase, Money::fromInteger(20));
    EXPECT_EQ(f->PeuTotal, Money::fromInteger(20) + f->PeuIva);
    EXPECT_EQ(TextAMoneda(f->ImportTotal->text()), f->PeuTotal);
    // A document being typed: the footer follows the grid.
    QTest::mouseClick(f->BotoINT, Qt::LeftButton);
    Identifica(f, U("25"), QString());
    ASSERT_EQ(f->Estat(), etAlta);
    f->Reixa->SetCells(Col(f, kdcCodi), 0, U("VINO"));
    f->Reixa->SetCells(Col(f, kdcQuantitat), 0, U("2"));
    f->Reixa->SetCells(Col(f, kdcPreu), 0, U("5"));
    f->PeuCalculaTotalsDeReixa();
    // Customer 25's 2 % prompt-payment discount comes off the base: 9.80 and 2.06 of VAT.
    EXPECT_EQ(f->PeuBase, Money::fromDouble(9.8));
    EXPECT_EQ(TextAMoneda(f->ImportTotal->text()), Money::fromDouble(11.86));
    // Leaving the prompt-payment discount blank makes it 0 and the footer follows.
    Activa(f);
    f->PPago->setFocus();
    QApplication::processEvents();
    f->PPago->clear();
    f->Dto->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(f->PPago->text().trimmed().isEmpty());
    EXPECT_EQ(TextAMoneda(f->PPago->text()), Money());
    EXPECT_EQ(f->PeuBase, Money::fromInteger(10));
    EXPECT_EQ(TextAMoneda(f->ImportTotal->text()), Money::fromDouble(12.1));
}

TEST_P(DocumentsFinestra, ANewInvoiceTakesTheNumberOfThePartysOwnSeries)
{
    Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_SER_FAC) VALUES (29,'SERIE PROPIA',0,'B')"));
    for (const auto& [serie, numero] : {std::pair{"A", 9}, std::pair{"B", 5}})
        Executa(U("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,"
                  "F_PEN_COBR,F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB) VALUES ('C',:serie,:numero,:d,:d,"
                  "25,'BAR CENTRAL',10,0,0,'0000000',0,0,0)"),
                {{U("serie"), U(serie)}, {U("numero"), numero}, {U("d"), QDate(2026, 3, 10)}});
    FinestraProva* f = Obre(eVenda);
    f->SeleccionaTipus(eFactura);
    // Customer 25 has no series of its own: series A, after its invoice 9.
    Identifica(f, U("25"), QString());
    ASSERT_EQ(f->Estat(), etAlta);
    EXPECT_EQ(f->CSerie->text(), U("A"));
    EXPECT_EQ(f->Numero->text(), U("10"));
    // Customer 29 invoices in series B: the number follows B's last invoice.
    f->PosaTotEnBlanc();
    Identifica(f, U("29"), QString());
    ASSERT_EQ(f->Estat(), etAlta);
    EXPECT_EQ(f->CSerie->text(), U("B"));
    EXPECT_EQ(f->Numero->text(), U("6"));
}

TEST_P(DocumentsFinestra, AnInvoiceOfJuly2010AtSixteenPerCentShowsTheTallFooter)
{
    Executa(U("UPDATE KDINI SET I_EJERCIC=2010"));
    context.RefrescaValorsTaulaINI();
    struct Factura {
        int numero;
        QDate data;
    };
    for (const Factura& fa : {Factura{4, QDate(2010, 7, 15)}, Factura{5, QDate(2010, 3, 1)}}) {
        Executa(U("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,"
                  "F_PEN_COBR,F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1,F_T_IVA1,F_IMP_IVA1) "
                  "VALUES ('C','A',:n,:d,:d,25,'BAR CENTRAL',11.6,0,0,'0000000',0,0,0,10,16,1.6)"),
                {{U("n"), fa.numero}, {U("d"), fa.data}});
        Linia(U("C3"), U("A"), fa.numero, 1, 25, U("VINO"), 1);
    }
    FinestraProva* f = Obre(eVenda);
    f->SeleccionaTipus(eFactura);
    f->PeuReixaClick();
    ASSERT_FALSE(f->MostraPeuGran);
    // After 1 July 2010 the invoice still carries 16 %: the footer grows, at the invoice's own rate.
    Identifica(f, U("25"), U("4"));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_TRUE(f->MostraPeuGran);
    EXPECT_TRUE(f->CalMostrarPeuPetit);
    EXPECT_EQ(TextAMoneda(f->Iva[0]->text()), Money::fromInteger(16));
    EXPECT_EQ(TextAMoneda(f->TotIva[0]->text()), Money::fromDouble(1.6));
    EXPECT_EQ(TextAMoneda(f->ImportTotal->text()), Money::fromDouble(11.6));
    Foto(f, QStringLiteral("peu_2010"));
    // F2 at the footer of a sales invoice opens its receipts and drops the button's link.
    f->BotoF2->SetTagNumEnllac(21014);
    f->PosaPosicio(epPeu);
    f->BotoF2Click();
    EXPECT_EQ(f->Cobraments, QStringList{U("A/4 2010-07-15 25")});
    EXPECT_EQ(f->BotoF2->TagNumEnllac(), 0);
    // Procesos > Cobros with the invoice in front opens its receipts too, wherever the cursor is.
    f->PosaPosicio(epGridCodi);
    EXPECT_TRUE(f->ObreCobramentsDocumentMostrat());
    EXPECT_EQ(f->Cobraments, QStringList({U("A/4 2010-07-15 25"), U("A/4 2010-07-15 25")}));
    // An invoice of March: the footer goes back to short.
    QTest::mouseClick(f->BotoINT, Qt::LeftButton);
    // With no invoice shown the menu opens the receipts window as it stands.
    EXPECT_FALSE(f->ObreCobramentsDocumentMostrat());
    EXPECT_EQ(f->Cobraments.size(), 2);
    Identifica(f, U("25"), U("5"));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_FALSE(f->MostraPeuGran);
    EXPECT_FALSE(f->CalMostrarPeuPetit);
}

TEST_P(DocumentsFinestra, HeaderKeysAndTheFirstEmptyField)
{
    FinestraProva* f = Obre(eVenda);
    Activa(f);
    // Page Up / Page Down on the party of an empty window walk the kinds; none past the last.
    f->SeleccionaTipus(eAlbara);
    f->Client->setFocus();
    QTest::keyClick(f->Client, Qt::Key_PageDown);
    EXPECT_EQ(f->TipusDocument, eFactura);
    QTest::keyClick(f->Client, Qt::Key_PageDown);
    EXPECT_EQ(f->TipusDocument, eFactura);
    f->Client->setFocus();
    QTest::keyClick(f->Client, Qt::Key_PageUp);
    EXPECT_EQ(f->TipusDocument, eAlbara);
    // A new sales invoice goes to the first empty of agent and discounts: customer 25 has an
    // agent and a prompt-payment discount; at price level 4 the general one stays blank.
    Executa(U("UPDATE KDCLI SET C_TARIFA=4 WHERE C_NUMERO=25"));
    f->SeleccionaTipus(eFactura);
    Identifica(f, U("25"), QString());
    ASSERT_EQ(f->Estat(), etAlta);
    EXPECT_TRUE(f->Dto->hasFocus());
    // With all three filled the grid takes the focus.
    f->PosaTotEnBlanc();
    Executa(U("UPDATE KDCLI SET C_DTO_GRAL=3, C_TARIFA=0 WHERE C_NUMERO=25"));
    Identifica(f, U("25"), QString());
    ASSERT_EQ(f->Estat(), etAlta);
    EXPECT_FALSE(f->Dto->hasFocus());
    EXPECT_EQ(f->VECLPosicio, epGridCodi);
    f->PosaTotEnBlanc();
    // A purchase invoice walks its header in its own order.
    Executa(U("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA) VALUES (3,'VINOS SA')"));
    FinestraProva* p = Obre(eCompra);
    Activa(p);
    p->SeleccionaTipus(eFactura);
    Identifica(p, U("3"), QString());
    ASSERT_EQ(p->Estat(), etAlta);
    EXPECT_TRUE(p->DataFacturaFCO->hasFocus());
    QTest::keyClick(p->DataFacturaFCO, Qt::Key_Return);
    EXPECT_TRUE(p->Dto->hasFocus());
    p->Dto->clear();
    QTest::keyClick(p->Dto, Qt::Key_Backspace);
    EXPECT_TRUE(p->DataFacturaFCO->hasFocus());
    p->Data->setFocus();
    QTest::keyClick(p->Data, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(p->Dto->hasFocus());
}

TEST_P(DocumentsFinestra, RenumberingANewOrderAndTheBaselinesOfALoadedDocument)
{
    Linia(U("C1"), U("A"), 30, 1, 25, U("VINO"), 1, 5);
    Linia(U("C2"), U("A"), 31, 1, 25, U("VINO"), 1, 31);
    FinestraProva* f = Obre(eVenda);
    Activa(f);
    f->SeleccionaTipus(eComanda);
    Identifica(f, U("25"), QString());
    ASSERT_EQ(f->Estat(), etAlta);
    const QString proposat = f->Numero->text();
    // The customer's order 30 already carries reference 5: refused, the number back.
    f->Numero->setFocus();
    f->Numero->setText(U("5"));
    f->Dto->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->Missatges, QList<int>{39226});
    EXPECT_EQ(f->Numero->text(), proposat);
    EXPECT_TRUE(f->Numero->hasFocus());
    f->Missatges.clear();
    f->Numero->setText(U("6"));
    f->Dto->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(f->Missatges.isEmpty());
    EXPECT_EQ(f->Numero->text(), U("6"));
    // A new document's risk entry is 0.
    ASSERT_EQ(f->AcumRisc.size(), 1);
    EXPECT_EQ(f->AcumRisc.DonaRisc(0), Money());
    // A loaded delivery note: the customer's risk entry is its total negated, the stock baseline
    // its quantities.
    f->PosaTotEnBlanc();
    f->SeleccionaTipus(eAlbara);
    Identifica(f, U("25"), U("31"));
    ASSERT_EQ(f->Estat(), etMostra);
    ASSERT_EQ(f->AcumRisc.size(), 1);
    EXPECT_EQ(f->AcumRisc.DonaClient(0), 25);
    EXPECT_EQ(f->AcumRisc.DonaRisc(0), -f->TotalCarregat);
    EXPECT_FALSE(f->TotalCarregat.isZero());
    EXPECT_EQ(f->DataDocumentAlCarregar, QDate(2026, 3, 10));
    ASSERT_EQ(f->Stocks.Moviments.size(), 1);
    EXPECT_EQ(f->Stocks.Moviments[0].Codi, U("VINO"));
    EXPECT_EQ(f->Stocks.Moviments[0].StockKDLIN.Quantitat, Money::fromInteger(4));
}

// Lines typed through the grid's editor: the article found and priced, a code that does not exist
// keeps the cell and asks for the search, a price past its limit is refused with its message, the
// footer follows every line and a new general discount re-prices the lines.
TEST_P(DocumentsFinestra, TypedLinesArePricedValidatedAndAddUpInTheFooter)
{
    Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_TARIFA,C_CL_IVA) VALUES (30,'BAR PLAZA',0,'1','A')"));
    Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_REF_PROV) "
              "VALUES ('PAN','PAN DE BARRA','00000',2,'1.5','PRV-PAN')"));
    FinestraProva* f = Obre(eVenda, QSize(1024, 768));
    f->SeleccionaTipus(eAlbara);
    Identifica(f, U("30"), QString());
    ASSERT_EQ(f->Estat(), etAlta);
    const int codi = Col(f, kdcCodi), q = Col(f, kdcQuantitat), preu = Col(f, kdcPreu);
    // Types a cell and leaves it with Enter; answers whether the editor closed.
    auto escriu = [&](int col, int fila, const QString& text) {
        if (fila >= f->Reixa->RowCount())
            f->Reixa->SetRowCount(fila + 1);
        f->Reixa->SetFocus();
        EXPECT_TRUE(f->Reixa->Posiciona(col, fila));
        f->Reixa->EntraACellActual();
        QApplication::processEvents();
        if (!f->Reixa->MostrantInplaceEdit())
            return false;
        f->Reixa->InplaceEdit()->setText(text);
        QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
        QApplication::processEvents();
        return !(f->Reixa->MostrantInplaceEdit() && f->Reixa->Col() == col && f->Reixa->Row() == fila);
    };
    EXPECT_TRUE(escriu(codi, 0, U("prv-pan")));
    EXPECT_EQ(f->Reixa->Cells(codi, 0), U("PAN"));
    EXPECT_EQ(f->Reixa->Cells(Col(f, kdcDescripcio), 0), U("PAN DE BARRA"));
    EXPECT_EQ(f->Reixa->Cells(Col(f, kdcTipusIva), 0), U("2"));
    EXPECT_EQ(TextAMoneda(f->Reixa->Cells(preu, 0)), Money::fromDouble(1.5));
    EXPECT_TRUE(escriu(q, 0, U("4")));
    // The stock follows the lines as they are typed: one pending row of the user for PAN.
    const QString pendent = U("SELECT SUM(O_CANTIDAD) FROM KDMOV WHERE O_CODIGO='PAN'");
    EXPECT_EQ(VariantAMoneda(Valor(pendent)), Money::fromInteger(4));
    EXPECT_EQ(TextAMoneda(f->Reixa->Cells(Col(f, kdcImport), 0)), Money::fromInteger(6));
    EXPECT_EQ(f->PeuBase, Money::fromInteger(6));
    EXPECT_EQ(TextAMoneda(f->ImportTotal->text()), Money::fromDouble(6.6));
    // A price past the limit: message 39660 and the editor keeps the highest price.
    f->Missatges.clear();
    EXPECT_FALSE(escriu(preu, 0, U("10000000")));
    EXPECT_EQ(f->Missatges.value(0), 39660);
    EXPECT_EQ(TextAMoneda(f->Reixa->InplaceEdit()->text()), Money::fromDouble(9999999.99));
    f->Reixa->AmagaEditor(false);
    // An unknown code keeps its cell and asks for the article search.
    EXPECT_FALSE(escriu(codi, 1, U("NOHAY")));
    EXPECT_EQ(f->CerquesArticle, 1);
    f->Reixa->InplaceEdit()->setText(U("VINO"));
    QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f->Reixa->Cells(codi, 1), U("VINO"));
    EXPECT_TRUE(escriu(q, 1, U("2")));
    // With End held down an unknown code is taken as blank, without a search; once validated, the
    // cell forgets End.
    f->Reixa->SetRowCount(3);
    f->Reixa->SetFocus();
    ASSERT_TRUE(f->Reixa->Posiciona(codi, 2));
    f->Reixa->EntraACellActual();
    QApplication::processEvents();
    ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
    f->Reixa->InplaceEdit()->setText(U("NOHAY"));
    ASSERT_TRUE(f->BotoFIN->isEnabled());
    QTest::mousePress(f->BotoFIN, Qt::LeftButton);
    ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
    QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
    QApplication::processEvents();
    f->BotoFIN->setDown(false);
    EXPECT_EQ(f->CerquesArticle, 1);
    EXPECT_TRUE(f->Reixa->Cells(codi, 2).trimmed().isEmpty());
    EXPECT_FALSE(escriu(codi, 2, U("NOHAY")));
    EXPECT_EQ(f->CerquesArticle, 2);
    f->Reixa->AmagaEditor(false);
    // 6 at 10 % and 10 at 21 %: two bands.
    EXPECT_EQ(f->PeuBase, Money::fromInteger(16));
    EXPECT_EQ(TextAMoneda(f->ImportTotal->text()), Money::fromDouble(18.7));
    Foto(f, QStringLiteral("lines"));
    // A general discount of 10 % leaves the header: the lines are priced again, the footer follows.
    Activa(f);
    f->Dto->setFocus();
    QApplication::processEvents();
    f->Dto->setText(U("10"));
    f->PPago->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->PeuBase, Money::fromDouble(14.4));
    EXPECT_TRUE(f->Errors.isEmpty());
    // Leaving the document unsaved gives its pending stock back.
    QTest::mouseClick(f->BotoINI, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(VariantAMoneda(Valor(pendent)), Money());
}

// A shown document is taken for change by entering a header field or its grid from the footer:
// read again, its customer held (another user holding it is named), refused when it was deleted
// meanwhile or is only partly shown.
TEST_P(DocumentsFinestra, EnteringAShownDocumentTakesItForChangeAndHoldsItsParty)
{
    Linia(U("C2"), U("A"), 30, 1, 25, U("VINO"), 1, 30);
    Linia(U("C2"), U("A"), 30, 2, 25, U("SERVEI"), 1, 30);
    FinestraProva* f = Obre(eVenda);
    Activa(f);
    f->SeleccionaTipus(eAlbara);
    auto mostra = [&] {
        QTest::mouseClick(f->BotoINI, Qt::LeftButton);
        QApplication::processEvents();
        Identifica(f, U("25"), U("30"));
        f->Missatges.clear();
        f->Arguments.clear();
    };
    mostra();
    ASSERT_EQ(f->Estat(), etMostra);
    ASSERT_EQ(f->VECLPosicio, epPeu);
    EXPECT_FALSE(f->Reixa->ObtePropietatsCelda(Col(f, kdcQuantitat), 0).Editable);
    // The general discount entered: the delivery note is being changed, customer 25 held.
    f->Dto->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->Estat(), etModificant);
    EXPECT_EQ(f->VECLPosicio, epDto);
    EXPECT_TRUE(f->Dto->hasFocus());
    EXPECT_TRUE(f->Missatges.isEmpty());
    EXPECT_EQ(f->Reixa->RowCount(), 2);
    EXPECT_TRUE(f->Reixa->ObtePropietatsCelda(Col(f, kdcQuantitat), 0).Editable);
    tZ72BDLock altre;
    EXPECT_FALSE(altre.Get_Lock(U("CLI=25"), tZ72BD_Empresa, U("MARTA")));
    // Home lets it go.
    mostra();
    EXPECT_TRUE(altre.Get_Lock(U("CLI=25"), tZ72BD_Empresa, U("MARTA")));
    // Held by another user: she is named, the document stays shown, the confirm button focused.
    f->Dto->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->Missatges, QList<int>{39214});
    EXPECT_TRUE(f->Arguments.contains(U("MARTA")));
    EXPECT_TRUE(f->BotoINT->hasFocus());
    altre.Release_Lock();
    // The grid entered from the footer takes it for change too.
    f->Missatges.clear();
    f->Reixa->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->Estat(), etModificant);
    EXPECT_TRUE(f->Missatges.isEmpty());
    // Deleted by another workstation after it was shown: said, and the window empties.
    mostra();
    Executa(U("DELETE FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=30"));
    f->Dto->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->Missatges, QList<int>{39658});
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_TRUE(f->Client->text().isEmpty());
    EXPECT_TRUE(altre.Get_Lock(U("CLI=25"), tZ72BD_Empresa, U("MARTA")));
    altre.Release_Lock();
    // A document shown only up to a fourth VAT type is never taken for change.
    for (int l = 1; l <= 5; ++l)
        Linia(U("C0"), U("A"), 7, l, 25, U("VINO"), l == 5 ? 1 : l - 1);
    QTest::mouseClick(f->BotoINI, Qt::LeftButton);
    f->SeleccionaTipus(ePressupost);
    Identifica(f, U("25"), U("7"));
    ASSERT_TRUE(f->DocumentParcial);
    f->Missatges.clear();
    f->Dto->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->Missatges, QList<int>{39654});
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_TRUE(altre.Get_Lock(U("CLI=25"), tZ72BD_Empresa, U("MARTA")));
}

// The party left while its document is changed: its name and address read afresh, its bank and
// payment form copied again while the discounts stay; another customer re-prices every line with
// its tariff and takes its lock.
TEST_P(DocumentsFinestra, ThePartyOfADocumentBeingChangedIsReadAgainAndRepricesTheLines)
{
    Linia(U("C2"), U("A"), 30, 1, 25, U("VINO"), 1, 30);
    Executa(U("UPDATE KDART SET A_P_VENTA2=7 WHERE A_CODIGO='VINO'"));
    Executa(U("UPDATE KDCLI SET C_TARIFA=2 WHERE C_NUMERO=26"));
    FinestraProva* f = Obre(eVenda);
    Activa(f);
    f->SeleccionaTipus(eAlbara);
    Identifica(f, U("25"), U("30"));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(TextAMoneda(f->Reixa->Cells(Col(f, kdcPreu), 0)), Money::fromDouble(2.5));
    f->Client->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(f->Estat(), etModificant);
    // Another workstation renames the customer and changes its bank meanwhile.
    Executa(U("UPDATE KDCLI SET C_EMPRESA='BAR CENTRAL NUEVO', C_REM_BCO=9 WHERE C_NUMERO=25"));
    f->Dto->setText(U("3"));
    f->HaDeGravar = false;
    f->Data->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->LEmpresaCte->text(), U("BAR CENTRAL NUEVO"));
    EXPECT_EQ(f->Banc->text(), U("9"));
    EXPECT_EQ(f->Dto->text(), U("3"));
    EXPECT_TRUE(f->HaDeGravar);
    // Customer 26 with tariff 2: the line takes its price, the customer its lock; "+" notes told.
    f->Missatges.clear();
    f->Client->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(f->Client->hasFocus());
    f->Client->setText(U("26"));
    f->Venedor->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->Estat(), etModificant);
    EXPECT_EQ(f->Missatges, QList<int>{39663});
    EXPECT_EQ(TextAMoneda(f->Reixa->Cells(Col(f, kdcPreu), 0)), Money::fromInteger(7));
    EXPECT_EQ(f->Reixa->Cells(Col(f, kdcTipusIva), 0).trimmed(), U("1"));
    tZ72BDLock altre;
    EXPECT_FALSE(altre.Get_Lock(U("CLI=26"), tZ72BD_Empresa, U("MARTA")));
    EXPECT_TRUE(altre.Get_Lock(U("CLI=25"), tZ72BD_Empresa, U("MARTA")));
    EXPECT_TRUE(f->Errors.isEmpty());
}

// A new number over a document being typed carries its pending stock rows with it.
TEST_P(DocumentsFinestra, PendingStockFollowsANewNumber)
{
    FinestraProva* f = Obre(eVenda);
    Activa(f);
    f->SeleccionaTipus(eAlbara);
    Identifica(f, U("25"), QString());
    ASSERT_EQ(f->Estat(), etAlta);
    const int propi = f->NumeroActual();
    f->Reixa->SetFocus();
    ASSERT_TRUE(f->Reixa->Posiciona(Col(f, kdcCodi), 0));
    f->Reixa->EntraACellActual();
    QApplication::processEvents();
    ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
    f->Reixa->InplaceEdit()->setText(U("VINO"));
    QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(f->Reixa->Posiciona(Col(f, kdcQuantitat), 0));
    f->Reixa->EntraACellActual();
    QApplication::processEvents();
    ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
    f->Reixa->InplaceEdit()->setText(U("3"));
    QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
    QApplication::processEvents();
    f->Reixa->AmagaEditor(false);
    const QString pendent = U("SELECT SUM(O_CANTIDAD) FROM KDMOV WHERE O_CODIGO='VINO' AND O_NUM_DOC=:n");
    ASSERT_EQ(VariantAMoneda(Valor(pendent, {{U("n"), propi}})), Money::fromInteger(3));
    // The bar offers no new number for a new sales delivery note; the routine that carries the
    // stock is the one every renumbering runs through.
    f->Numero->setEnabled(true);
    f->Numero->setFocus();
    QApplication::processEvents();
    f->Numero->setText(U("777"));
    f->Dto->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(VariantAMoneda(Valor(pendent, {{U("n"), propi}})), Money());
    EXPECT_EQ(VariantAMoneda(Valor(pendent, {{U("n"), 777}})), Money::fromInteger(3));
    EXPECT_TRUE(f->Errors.isEmpty());
    QTest::mouseClick(f->BotoINI, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT SUM(O_CANTIDAD) FROM KDMOV WHERE O_CODIGO='VINO'"))), Money());
}


// Typing lines as a user types them, each key to the widget with the focus: Enter past a line's
// last stop, Down or a click under the lines begins the next line, Enter after an article's description goes on to the
// quantity (past the delivery note of origin), End saves from any cell with the cell checked
// first, and Backspace past the first cell asks before the document goes.
TEST_P(DocumentsFinestra, LinesFollowOneAnotherAndEndSavesFromAnyCell)
{
    auto teclea = [](const QString& text, Qt::Key tecla = Qt::Key_Return) {
        if (!text.isEmpty())
            QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), tecla);
        QApplication::processEvents();
    };
    Executa(U("UPDATE KDCLI SET C_DTO_GRAL=3, C_TARIFA=0 WHERE C_NUMERO=25"));
    Executa(U("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, '')"));
    Executa(U("UPDATE KDART SET A_EXISTEN=100 WHERE A_CODIGO='VINO'"));
    FinestraProva* f = Obre(eVenda);
    Activa(f);
    f->SeleccionaTipus(eAlbara);
    Identifica(f, U("25"), QString());
    ASSERT_EQ(f->Estat(), etAlta);
    if (!f->Reixa->MostrantInplaceEdit()) {
        f->Reixa->EntraACellActual();
        QApplication::processEvents();
    }
    ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
    auto slot = [f] { return f->SlotColumna(f->Reixa->Col()); };
    teclea(U("VINO"));
    EXPECT_EQ(slot(), kdcDescripcio);
    teclea(QString());
    EXPECT_EQ(slot(), kdcQuantitat);
    teclea(U("2"));
    EXPECT_EQ(slot(), kdcPreu);
    teclea(QString());
    EXPECT_EQ(f->Reixa->RowCount(), 2);
    EXPECT_EQ(f->Reixa->Row(), 1);
    EXPECT_EQ(slot(), kdcCodi);
    EXPECT_TRUE(f->Reixa->MostrantInplaceEdit());
    // The second line ends with a click under it, on the grid's empty space.
    teclea(U("VINO"));
    teclea(QString());
    teclea(U("3"));
    ASSERT_EQ(slot(), kdcPreu);
    QTableView* v = f->Reixa->Site();
    const int sota = v->visualRect(v->model()->index(1, 0)).bottom() + 12;
    ASSERT_LT(sota, v->viewport()->height());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(40, sota));
    QApplication::processEvents();
    EXPECT_EQ(f->Reixa->RowCount(), 3);
    EXPECT_EQ(f->Reixa->Row(), 2);
    EXPECT_EQ(slot(), kdcCodi);
    EXPECT_TRUE(f->Reixa->MostrantInplaceEdit());
    // The third ends with Down.
    teclea(U("VINO"));
    teclea(QString());
    teclea(U("1"));
    teclea(QString(), Qt::Key_Down);
    EXPECT_EQ(f->Reixa->Row(), 3);
    EXPECT_EQ(slot(), kdcCodi);
    EXPECT_TRUE(f->Reixa->MostrantInplaceEdit());
    // A click under an empty last line adds none.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(40, v->visualRect(v->model()->index(3, 0)).bottom() + 12));
    QApplication::processEvents();
    EXPECT_EQ(f->Reixa->RowCount(), 4);
    // The fourth line's quantity is still being typed when End is clicked.
    teclea(U("VINO"));
    teclea(QString());
    ASSERT_EQ(slot(), kdcQuantitat);
    QTest::keyClicks(QApplication::focusWidget(), U("4"));
    ASSERT_TRUE(f->BotoFIN->isEnabled());
    QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(f->Errors.isEmpty()) << f->Errors.join(u'\n').toStdString();
    const QString desades = U("SELECT %1(L_CANTIDAD) FROM KDLIN WHERE L_CANAL='C2' AND L_CODIGO='VINO'");
    EXPECT_EQ(Valor(desades.arg(U("COUNT"))).toInt(), 4);
    EXPECT_EQ(VariantAMoneda(Valor(desades.arg(U("SUM")))), Money::fromInteger(10));
    EXPECT_EQ(VariantAMoneda(Valor(desades.arg(U("MIN")))), Money::fromInteger(1));
    EXPECT_EQ(VariantAMoneda(Valor(desades.arg(U("MAX")))), Money::fromInteger(4));

    // The End key pressed in the quantity's open editor saves as FIN does, with the typed
    // quantity checked and kept; while the caret is not at the text's end, End stays in the
    // editor and moves the caret.
    const QString documents = U("SELECT COUNT(DISTINCT L_NUM_DOC) FROM KDLIN WHERE L_CANAL='C2'");
    ASSERT_EQ(Valor(documents).toInt(), 1);
    f->PosaTotEnBlanc();
    f->SeleccionaTipus(eAlbara);
    Identifica(f, U("25"), QString());
    ASSERT_EQ(f->Estat(), etAlta);
    if (!f->Reixa->MostrantInplaceEdit()) {
        f->Reixa->EntraACellActual();
        QApplication::processEvents();
    }
    teclea(U("VINO"));
    teclea(QString());
    ASSERT_EQ(slot(), kdcQuantitat);
    ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
    QTest::keyClicks(QApplication::focusWidget(), U("57"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor, static_cast<QWidget*>(f->Reixa->InplaceEdit()));
    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key_End);
    QApplication::processEvents();
    EXPECT_EQ(f->Estat(), etAlta);
    ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
    EXPECT_EQ(editor->cursorPosition(), 2);
    EXPECT_EQ(Valor(documents).toInt(), 1);
    QTest::keyClick(editor, Qt::Key_End);
    QApplication::processEvents();
    EXPECT_TRUE(f->Errors.isEmpty()) << f->Errors.join(u'\n').toStdString();
    EXPECT_EQ(Valor(documents).toInt(), 2);
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_CANTIDAD=57")).toInt(), 1);
    EXPECT_NE(f->Estat(), etAlta);

    // An invoice laid out with the delivery note of origin after the description.
    Executa(U("UPDATE KDINI SET I_VEN_CV12='', I_VEN_CV1='D'"));
    context.RefrescaValorsTaulaINI();
    f->PosaTotEnBlanc();
    f->SeleccionaTipus(eFactura);
    Identifica(f, U("25"), QString());
    ASSERT_EQ(f->Estat(), etAlta);
    ASSERT_EQ(Col(f, kdcNumAlbara), Col(f, kdcDescripcio) + 1);
    if (!f->Reixa->MostrantInplaceEdit()) {
        f->Reixa->EntraACellActual();
        QApplication::processEvents();
    }
    teclea(U("VINO"));
    teclea(QString());
    EXPECT_EQ(slot(), kdcQuantitat);
    teclea(U("1"));
    EXPECT_EQ(slot(), kdcPreu);
    teclea(QString());
    ASSERT_EQ(f->Reixa->Row(), 1);
    const QString pendent = U("SELECT SUM(O_CANTIDAD) FROM KDMOV WHERE O_CODIGO='VINO'");
    ASSERT_EQ(VariantAMoneda(Valor(pendent)), Money::fromInteger(1));
    // Backspace walks back over the line and past its first cell asks; No keeps the document.
    f->Missatges.clear();
    f->RespostaConfirma = false;
    for (int i = 0; i < 20 && !f->Missatges.contains(1901); ++i)
        teclea(QString(), Qt::Key_Backspace);
    ASSERT_TRUE(f->Missatges.contains(1901));
    EXPECT_EQ(f->Estat(), etAlta);
    EXPECT_EQ(f->Reixa->Cells(Col(f, kdcCodi), 0), U("VINO"));
    // The cursor is back on the first cell; out of its editor, Backspace asks again and Yes lets
    // the document go, with its pending stock.
    ASSERT_EQ(f->Reixa->Row(), 0);
    EXPECT_EQ(slot(), kdcCodi);
    if (f->Reixa->MostrantInplaceEdit())
        teclea(QString(), Qt::Key_Escape);
    f->RespostaConfirma = true;
    f->Missatges.clear();
    teclea(QString(), Qt::Key_Backspace);
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_EQ(f->Missatges.count(1901), 1);
    EXPECT_EQ(VariantAMoneda(Valor(pendent)), Money());
}

// Closing the window over a document being typed asks first: Cancel keeps it, No lets it go with
// its pending stock, Yes saves it.
TEST_P(DocumentsFinestra, ClosingOverATypedDocumentAsksFirst)
{
    Executa(U("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, '')"));
    Executa(U("UPDATE KDART SET A_EXISTEN=100 WHERE A_CODIGO='VINO'"));
    FinestraProva* f = Obre(eVenda);
    Activa(f);
    f->SeleccionaTipus(eAlbara);
    const QString pendent = U("SELECT SUM(O_CANTIDAD) FROM KDMOV WHERE O_CODIGO='VINO'");
    const QString desades = U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2'");
    auto liniaNova = [&] {
        Identifica(f, U("25"), QString());
        ASSERT_EQ(f->Estat(), etAlta);
        f->Reixa->SetFocus();
        ASSERT_TRUE(f->Reixa->Posiciona(Col(f, kdcCodi), 0));
        f->Reixa->EntraACellActual();
        QApplication::processEvents();
        ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
        f->Reixa->InplaceEdit()->setText(U("VINO"));
        QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
        ASSERT_TRUE(f->Reixa->Posiciona(Col(f, kdcQuantitat), 0));
        f->Reixa->EntraACellActual();
        QApplication::processEvents();
        ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
        f->Reixa->InplaceEdit()->setText(U("2"));
        QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(VariantAMoneda(Valor(pendent)), Money::fromInteger(2));
    };
    liniaNova();
    f->Missatges.clear();
    f->RespostaPregunta = int(mrCancel);
    EXPECT_FALSE(f->FormCloseQuery());
    EXPECT_EQ(f->Missatges.count(1903), 1);
    EXPECT_EQ(f->Estat(), etAlta);
    EXPECT_EQ(VariantAMoneda(Valor(pendent)), Money::fromInteger(2));
    f->RespostaPregunta = int(mrNo);
    EXPECT_TRUE(f->FormCloseQuery());
    EXPECT_EQ(VariantAMoneda(Valor(pendent)), Money());
    EXPECT_EQ(Valor(desades).toInt(), 0);
    // An empty window closes without a question.
    f->Missatges.clear();
    EXPECT_TRUE(f->FormCloseQuery());
    EXPECT_TRUE(f->Missatges.isEmpty());
    liniaNova();
    f->RespostaPregunta = int(mrYes);
    EXPECT_TRUE(f->FormCloseQuery());
    EXPECT_TRUE(f->Errors.isEmpty()) << f->Errors.join(u'\n').toStdString();
    EXPECT_EQ(Valor(desades).toInt(), 1);
}

// --- Two workstations -------------------------------------------------------------------------------

// The other workstation: user MARTA opens the test's company and asks for customer 25 as the
// window does; it answers who holds it.
QUORVA_FILL(DocumentWindowWorkstation)
{
    testsupport::EstacioEmpresa estacio;
    estacio.glob->SetPrograma(U("QUORVA"));
    estacio.glob->SetPrograma2B(U("VQ"));
    ASSERT_TRUE(estacio.Obre());
    tZ72BDLock lock;
    int missatge = 0;
    QString qui;
    const bool pres = kdvecl::BloquejaParticipant(lock, eVenda, 25, U("MARTA"), missatge, qui);
    testsupport::DiuAlPare(pres ? U("PRES") : QString::number(missatge) + u':' + qui);
    lock.Release_Lock();
}

// The window changes a delivery note of series "_" for -25 on one workstation; the other is told
// that this window's user holds customer 25, and takes it once the window lets it go.
// On the servers only: the embedded engine serves one workstation.
class DocumentsFinestraDosEstacions : public DocumentsFinestra {};

TEST_P(DocumentsFinestraDosEstacions, AnotherWorkstationIsToldWhoChangesTheCustomersDocument)
{
    Linia(U("C2"), U("_"), 31, 1, 25, U("VINO"), 1, 31);
    FinestraProva* f = Obre(eVenda);
    Activa(f);
    f->SeleccionaTipus(eAlbara);
    f->CSerie->setText(U("_"));
    Identifica(f, U("-25"), U("31"));
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->Client->text(), U("-25"));
    f->Dto->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(f->Estat(), etModificant);
    auto pregunta = [&] {
        testsupport::ProcesFill estacio(U("DocumentWindowWorkstation"),
                                        testsupport::ValorsEstacio(context, GetParam(), root.path(), U("MARTA")));
        const QString r = estacio.Resposta();
        EXPECT_TRUE(estacio.EsperaFi());
        EXPECT_EQ(estacio.Codi(), 0) << estacio.Sortida().toStdString();
        return r;
    };
    EXPECT_EQ(pregunta(), U("39214:") + context.LUsuari());
    QTest::mouseClick(f->BotoINI, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(pregunta(), U("PRES"));
}

EMPRESA_PROVA_MOTORS(DocumentsFinestra);
EMPRESA_PROVA_SERVIDORS(DocumentsFinestraDosEstacions);

}  // namespace
