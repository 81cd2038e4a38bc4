// The recipe window on every engine: a loaded recipe shows its components rolled up and the
// sums, typed components are checked, saving writes the lines and the totals together, missing
// articles are created only when the user agrees, pasted lines are checked and priced again and
// deleting a recipe clears the article's mark.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Escandalls.ActualitzacioPreus.h"
#include "KD.Operacions.MantenimentESC.h"
#include "KD.Operacions.MantenimentESC_B.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.Propietats.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Separa.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QLabel>
#include <QMimeData>

using empresaprova::EmpresaProva;

namespace {

class FinestraProva : public TKDESMF {
public:
    using TKDESMF::TKDESMF;
    using TKDESMF::Posicio;
    bool ConfirmaCrearArticles(const QStringList& codis) override
    {
        Demanats.append(codis);
        return Crear;
    }
    void Informa(int id, const QString&) override { Missatges.append(id); }
    int Pregunta(int id, int, int) override
    {
        Missatges.append(id);
        return Resposta;
    }
    int Resposta = 6;  // Yes
    bool ObreActualitzacioPreus() override
    {
        ++DialegsPreus;
        return true;
    }
    void ObreCercaArticles() override { ++Cerques; }
    QStringList Demanats;
    QList<int> Missatges;
    bool Crear = false;
    int DialegsPreus = 0;
    int Cerques = 0;  // article lookups opened
};

class FinestraEscandall : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Executa(QStringLiteral("UPDATE KDINI SET I_DEC_PREC=2, I_DEC_CANT=2"));
        context.RefrescaValorsTaulaINI();
        Article("0", "01A", "", 0, 0);
        Article("S1", "01A", "", 1, 2);
        Article("S2", "01A", "", 10, 15);
        Article("P", "00000", "S", 1, 1);   // priced by its recipe: 3 x S1
        Article("X", "00000", "S", 5, 5);   // recipe: 23 cost (3 + 2 x 10), 36 sale (6 + 30)
        Linia("P", 1, "S1", 3);
        Linia("X", 1, "P", 1);
        Linia("X", 2, "S2", 2);
        f = detall::ConstrueixFinestra<FinestraProva>(nullptr, 0, tZ72Opcions());
        f->resize(1000, 600);
        f->show();
        QApplication::processEvents();
        f->ObraTaules();
    }
    void TearDown() override
    {
        if (f) {
            f->TancaTaules();
            delete f;
        }
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    void Article(const QString& codi, const QString& ubicacio, const QString& escand, int cost, int venda)
    {
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_UBICACIO,A_ESCAND,A_P_COMPRA,A_P_C_PROM,A_P_VENTA1,"
                               "A_P_VENTA2,A_P_VENTA3) VALUES (:C,:U,:E,:P,:P,:V,:V,:V)"),
                {{"C", codi}, {"U", ubicacio}, {"E", escand}, {"P", cost}, {"V", venda}});
    }
    void Linia(const QString& compost, int linia, const QString& component, int quantitat)
    {
        Executa(QStringLiteral("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_CANT_SIM,E_MERMA,E_FASE) "
                               "VALUES (:C,:L,:S,:Q,0,1)"),
                {{"C", compost}, {"L", linia}, {"S", component}, {"Q", quantitat}});
    }
    void Carrega(const QString& codi)
    {
        f->Codi->setText(codi);
        ASSERT_TRUE(f->MouDocument(t40MRM_IniciaBuscar));
    }
    QString Camp(const char* camp, const char* codi)
    {
        const QVariant v = Valor(QStringLiteral("SELECT %1 FROM KDART WHERE A_CODIGO=:C").arg(QLatin1String(camp)),
                                 {{"C", QString::fromLatin1(codi)}});
        if (v.isNull())
            return QStringLiteral("<null>");
        const QString t = v.toString().trimmed();
        bool numero = false;
        t.toDouble(&numero);
        return numero || v.userType() == qMetaTypeId<Money>() ? MonedaATextAmbPunt(VariantAMoneda(v)) : t;
    }
    int Linies(const char* codi)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM KDESC WHERE E_COD_COM=:C"), {{"C", QString::fromLatin1(codi)}})
            .toInt();
    }
    QString Cel(int col, int row) { return f->Reixa->Cells(col, row).trimmed(); }
    // A money cell in plain form ("3", "20.5").
    QString M(int col, int row) { return MonedaATextAmbPunt(TextAMoneda(Cel(col, row))); }
    FinestraProva* f = nullptr;
};

TEST_P(FinestraEscandall, ALoadedRecipeShowsRolledUpComponentsAndSums)
{
    Carrega(QStringLiteral("X"));
    ASSERT_EQ(f->Reixa->RowCount(), 2);
    EXPECT_EQ(M(tKDESMF_B::cCost, 0), QStringLiteral("3"));  // P from its own lines
    EXPECT_EQ(M(tKDESMF_B::cVenda1, 0), QStringLiteral("6"));
    EXPECT_EQ(M(tKDESMF_B::cImport, 1), QStringLiteral("20"));
    EXPECT_EQ(Cel(tKDESMF_B::cUbicacio, 0), QStringLiteral("00000"));
    EXPECT_EQ(Cel(tKDESMF_B::cTeEscandall, 0), QStringLiteral("S"));
    const tKDESMF_B* b = f->BackEnd();
    EXPECT_EQ(MonedaATextAmbPunt(b->PreusEscandall[pCost]), QStringLiteral("23"));
    EXPECT_EQ(MonedaATextAmbPunt(b->PreusEscandall[pVenda1]), QStringLiteral("36"));
    EXPECT_EQ(MonedaATextAmbPunt(TextAMoneda(f->TSumaI->text().trimmed())), QStringLiteral("23"));
    // The card cost (5) differs from the recipe's: the notice is shown.
    EXPECT_TRUE(f->Missatges.contains(TextCostCanviat));
    // The sums are on the footer under the grid; the header's fields and title do not cover
    // one another, and the pages show no tabs.
    EXPECT_TRUE(f->PeuReixa->isVisibleTo(f));
    EXPECT_TRUE(f->TSumaQ->isVisibleTo(f));
    const QList<QWidget*> capcalera = {f->Codi, f->Descripcio, f->DescPreuCompra, f->TitolFitxer};
    for (qsizetype i = 0; i < capcalera.size(); ++i)
        for (qsizetype j = i + 1; j < capcalera.size(); ++j)
            EXPECT_FALSE(capcalera[i]->geometry().intersects(capcalera[j]->geometry()))
                << capcalera[i]->objectName().toStdString() << " / " << capcalera[j]->objectName().toStdString();
    EXPECT_FALSE(f->LComposicion->geometry().intersects(f->Reixa->geometry()));
    for (int i = 0; i < f->PageControl->count(); ++i)
        EXPECT_FALSE(f->PageControl->isTabVisible(i)) << i;
    f->grab().save(QDir::tempPath() + QStringLiteral("/escandall-%1.png").arg(int(GetParam())));
    for (QHeaderView* h : f->findChildren<QHeaderView*>())
        if (h->isVisibleTo(f) && h->model() && h->orientation() == Qt::Horizontal)
            for (int i = 0; i < h->count(); ++i)
                if (!h->isSectionHidden(i)) {  // the header tells each column's title, not its number
                    EXPECT_EQ(h->model()->headerData(i, Qt::Horizontal).toString(), f->Reixa->ColTitles(i)) << i;
                }
}

TEST_P(FinestraEscandall, TypedComponentsAreChecked)
{
    Carrega(QStringLiteral("X"));
    struct Cas {
        const char* valor;
        bool valid;
        const char* resultat;
        int missatge;
    } casos[] = {
        {"x", false, "", TextComponentIgualCompost},  // the composite itself, any case
        {"NOEXISTE", false, "", 0},
        {"s1", true, "S1", 0},
        {"0", true, "0", 0},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.valor);
        f->Missatges.clear();
        QString valor = QString::fromLatin1(c.valor);
        EXPECT_EQ(f->ReixaValidaCell(tKDESMF_B::cCodi, 1, valor, true), c.valid);
        if (c.valid) {
            EXPECT_EQ(valor, QString::fromLatin1(c.resultat));
        }
        EXPECT_EQ(f->Missatges.contains(c.missatge), c.missatge != 0);
    }
    // The last accepted "0" is a free line with zero prices.
    EXPECT_EQ(M(tKDESMF_B::cCost, 1), QStringLiteral("0"));
    QString q = QString();
    EXPECT_TRUE(f->ReixaValidaCell(tKDESMF_B::cQuantitat, 1, q, true));
    EXPECT_EQ(q, QStringLiteral("0"));
    QString fase = QStringLiteral("0");
    EXPECT_TRUE(f->ReixaValidaCell(tKDESMF_B::cFase, 1, fase, true));
    EXPECT_EQ(fase, QStringLiteral("1"));
}

TEST_P(FinestraEscandall, SavingWritesLinesAndTotalsTogether)
{
    Carrega(QStringLiteral("X"));
    f->ReixaEnter();
    f->Reixa->SetCells(tKDESMF_B::cQuantitat, 1, QStringLiteral("3"));
    f->Reixa->UsuariHaModificat = true;
    f->BotoFINClick();
    EXPECT_EQ(f->fTipusError, bdErr_No) << f->BackEnd()->MissatgeErrorGrava.toStdString() << " " << f->Missatges.size();
    EXPECT_EQ(Camp("A_P_COMPRA", "X"), QStringLiteral("33"));
    EXPECT_EQ(Camp("A_P_C_PROM", "X"), QStringLiteral("33"));  // priced by recipe
    EXPECT_EQ(Camp("A_P_VENTA1", "X"), QStringLiteral("5"));   // sale prices only on request
    EXPECT_EQ(Camp("A_ESCAND", "X"), QStringLiteral("S"));
}

// A component's quantity takes the company's quantity decimals: "0,5" typed with two is half a
// unit, saved as 0.5; with none the comma is refused where the user sees it, and the 5 after it
// too, rather than storing five units.
TEST_P(FinestraEscandall, AQuantityWithDecimalsIsTakenToTheCompanysDecimalsOrRefusedInTheOpen)
{
    struct Cas {
        int decimals;
        const char* editor;  // what the cell's editor holds once "0,5" was typed
        bool avis;
    } casos[] = {{2, "0,5", false}, {0, "0", true}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.decimals);
        Executa(QStringLiteral("UPDATE KDINI SET I_DEC_CANT=:d"), {{"d", c.decimals}});
        context.RefrescaValorsTaulaINI();
        Carrega(QStringLiteral("X"));
        f->ReixaEnter();
        f->Reixa->SetRow(1);
        f->Reixa->SetCol(tKDESMF_B::cQuantitat);
        const auto tecla = [this](int key, const QString& text) {
            QWidget* w = f->Reixa->MostrantInplaceEdit() ? static_cast<QWidget*>(f->Reixa->InplaceEdit())
                                                          : static_cast<QWidget*>(f->Reixa->Site());
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(w, &release);
            QApplication::processEvents();
        };
        // The cell's editor open and emptied, as the user leaves it before typing.
        f->Reixa->EntraACellActual();
        ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
        f->Reixa->InplaceEdit()->clear();
        for (QChar k : QStringLiteral("0,5"))
            tecla(k.unicode(), QString(k));
        ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
        EXPECT_EQ(f->Reixa->ValorInplaceEdit(), QString::fromLatin1(c.editor));
        EXPECT_EQ(f->Reixa->InplaceEdit()->property(PropietatDarrerAvisCaracter).toString().isEmpty(), !c.avis);
        if (!c.avis) {
            tecla(Qt::Key_Return, QString());
            EXPECT_EQ(M(tKDESMF_B::cQuantitat, 1), QStringLiteral("0.5"));
            f->BotoFINClick();
            EXPECT_EQ(f->fTipusError, bdErr_No);
            EXPECT_EQ(MonedaATextAmbPunt(VariantAMoneda(
                          Valor(QStringLiteral("SELECT E_CANT_SIM FROM KDESC WHERE E_COD_COM='X' AND E_LINEA=2")))),
                      QStringLiteral("0.5"));
        } else {
            tecla(Qt::Key_Escape, QString());
            f->BotoINTClick();
        }
    }
}

TEST_P(FinestraEscandall, MissingArticlesAreCreatedOnlyWithConsent)
{
    f->Codi->setText(QStringLiteral("NUEVO"));
    f->SetEstat(etAlta);
    f->Reixa->SetRowCount(2);
    f->Reixa->SetCells(tKDESMF_B::cCodi, 0, QStringLiteral("S1"));
    f->Reixa->SetCells(tKDESMF_B::cQuantitat, 0, QStringLiteral("1"));
    f->Reixa->SetCells(tKDESMF_B::cCodi, 1, QStringLiteral("FALTA"));
    f->Reixa->SetCells(tKDESMF_B::cQuantitat, 1, QStringLiteral("2"));
    f->Reixa->UsuariHaModificat = true;

    f->Crear = false;
    f->BotoFINClick();
    EXPECT_EQ(f->Demanats, (QStringList{QStringLiteral("NUEVO"), QStringLiteral("FALTA")}));
    EXPECT_EQ(Camp("A_CODIGO", "FALTA"), QStringLiteral("<null>"));
    EXPECT_EQ(Linies("NUEVO"), 0);
    EXPECT_NE(f->Estat(), etMostra);

    f->Demanats.clear();
    f->Crear = true;
    f->BotoFINClick();
    EXPECT_EQ(f->fTipusError, bdErr_No);
    EXPECT_EQ(Camp("A_CODIGO", "FALTA"), QStringLiteral("FALTA"));
    EXPECT_EQ(Linies("NUEVO"), 2);
    EXPECT_EQ(Camp("A_ESCAND", "NUEVO"), QStringLiteral("S"));
}

TEST_P(FinestraEscandall, PastedLinesAreCheckedAndPricedAgain)
{
    Carrega(QStringLiteral("X"));
    f->ReixaEnter();
    f->SetPosicio(poMRReixaCol1);
    // Lines of tab-separated cells travel as line objects; any other text as bytes that are no
    // stream at all (another program may put anything under the format).
    auto posa = [](const QString& text) {
        if (!text.contains(QLatin1Char('\t'))) {
            auto* m = new QMimeData;
            m->setData(tZ72Clipboard::TipusMime(QLatin1String(FormatPortapapersEscandall)), text.toUtf8());
            QApplication::clipboard()->setMimeData(m);
            return;
        }
        TDadesClipBoardKDESMF dades;
        for (const QString& linia : text.split(QLatin1Char('\n')))
            (new TDadesClipBoardKDESMFLin(&dades))->SetCells(linia.split(QLatin1Char('\t')));
        tZ72Clipboard::SetZ72Component(QLatin1String(FormatPortapapersEscandall), dades);
    };
    auto linia = [](const char* codi, const char* quantitat, const char* cost) {
        QStringList c(tKDESMF_B::NumColumnes, QStringLiteral("0"));
        c[tKDESMF_B::cCodi] = QString::fromLatin1(codi);
        c[tKDESMF_B::cQuantitat] = QString::fromLatin1(quantitat);
        c[tKDESMF_B::cFase] = QStringLiteral("1");
        c[tKDESMF_B::cCost] = QString::fromLatin1(cost);
        c[tKDESMF_B::cImport] = QStringLiteral("999999");
        return c.join(QLatin1Char('\t'));
    };
    struct Cas {
        QString text;
        bool valid;
    } casos[] = {
        {QStringLiteral("no son lineas"), false},
        {linia("NOEXISTE", "1", "5"), false},
        {linia("X", "1", "5"), false},          // the composite itself
        {linia("S1", "1;DROP", "5"), false},    // a quantity that does not read
        {linia("S1", "2", "777") + QStringLiteral("\n") + linia("S2", "1", "777"), true},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.text.toStdString());
        posa(c.text);
        const int abans = f->Reixa->RowCount();
        f->Reixa->SetRow(0);
        EXPECT_EQ(f->EnganxaLinies(), c.valid);
        if (!c.valid) {
            EXPECT_EQ(f->Reixa->RowCount(), abans);
        }
    }
    ASSERT_EQ(f->Reixa->RowCount(), 4);
    EXPECT_EQ(Cel(tKDESMF_B::cCodi, 0), QStringLiteral("S1"));
    EXPECT_EQ(MonedaATextAmbPunt(TextAMoneda(Cel(tKDESMF_B::cCost, 0))), QStringLiteral("1"));  // not 777
    EXPECT_EQ(MonedaATextAmbPunt(TextAMoneda(Cel(tKDESMF_B::cImport, 0))), QStringLiteral("2"));
    EXPECT_EQ(MonedaATextAmbPunt(TextAMoneda(Cel(tKDESMF_B::cImport, 1))), QStringLiteral("10"));
    EXPECT_EQ(MonedaATextAmbPunt(f->BackEnd()->PreusEscandall[pCost]), QStringLiteral("35"));
}

TEST_P(FinestraEscandall, DeletingARecipeClearsTheMarkAndUpdatePricesOpensTheDialogWhenEmpty)
{
    f->Boto2LinAClick();
    EXPECT_EQ(f->DialegsPreus, 1);
    Carrega(QStringLiteral("P"));
    f->Resposta = 1;  // OK
    f->BotoSUPClick();
    EXPECT_EQ(Linies("P"), 0);
    EXPECT_EQ(Camp("A_ESCAND", "P"), QString());
}

TEST_P(FinestraEscandall, TheViewFollowsTheDataOfTheEnteredCode)
{
    Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (7,'Primeros')"));
    Article("M", "01A", "S", 12, 12);
    Article("MX", "01A", "S", 12, 12);  // menu lines and recipe lines: the recipe wins
    Article("L", "01A", "", 1, 1);      // neither
    Executa(QStringLiteral("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('M',1,7,'S','N')"));
    Executa(QStringLiteral("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('MX',1,7,'N','N')"));
    Linia("MX", 1, "S1", 1);
    struct Cas {
        const char* codi;
        TKDESMFTipusDesglos abans, despres;
        int columnes;
    } casos[] = {
        {"M", tdESMFPerArticle, tdESMFPerSeccio, tKDESMF_B::NumColumnesMenu},
        {"M", tdESMFPerSeccio, tdESMFPerSeccio, tKDESMF_B::NumColumnesMenu},
        {"X", tdESMFPerSeccio, tdESMFPerArticle, tKDESMF_B::NumColumnes},
        {"MX", tdESMFPerSeccio, tdESMFPerArticle, tKDESMF_B::NumColumnes},
        {"L", tdESMFPerSeccio, tdESMFPerSeccio, tKDESMF_B::NumColumnesMenu},
        {"L", tdESMFPerArticle, tdESMFPerArticle, tKDESMF_B::NumColumnes},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.codi);
        f->PosaTotEnBlanc();
        f->CommutaReixeta(c.abans);
        f->Codi->setText(QString::fromLatin1(c.codi));
        f->EntraCodi();
        EXPECT_EQ(f->TipusDesglos, c.despres);
        EXPECT_EQ(f->Reixa->ColCount(), c.columnes);
        QString camps;
        f->DonaCampCodi(camps);
        EXPECT_EQ(camps, c.despres == tdESMFPerSeccio ? QStringLiteral("M_CODIGO;*M_LINEA") : QStringLiteral("E_COD_COM;*E_LINEA"));
    }
    // The menu loads with the section's name and flags; the switch button is off once loaded.
    f->PosaTotEnBlanc();
    f->Codi->setText(QStringLiteral("M"));
    f->EntraCodi();
    ASSERT_EQ(f->TipusDesglos, tdESMFPerSeccio);
    EXPECT_EQ(Cel(tKDESMF_B::cmSeccio, 0), QStringLiteral("7"));
    EXPECT_EQ(Cel(tKDESMF_B::cmNom, 0), QStringLiteral("Primeros"));
    EXPECT_EQ(Cel(tKDESMF_B::cmRepetir, 0), QStringLiteral("S"));
    EXPECT_FALSE(f->Boto2LinB->isEnabled());
    // Blank, the button switches by hand.
    f->PosaTotEnBlanc();
    f->SetPosicio(poMRCodi);
    EXPECT_TRUE(f->Boto2LinB->isEnabled());
    f->Boto2LinBClick();
    EXPECT_EQ(f->TipusDesglos, tdESMFPerArticle);
}

TEST_P(FinestraEscandall, AMenuSavesItsSectionsAndDeletingLeavesTheMark)
{
    Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (7,'Primeros')"));
    Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (8,'Segundos')"));
    Article("M", "01A", "", 12, 14);
    f->CommutaReixeta(tdESMFPerSeccio);
    f->Codi->setText(QStringLiteral("M"));
    f->EntraCodi();
    ASSERT_EQ(f->Estat(), etAlta);
    ASSERT_EQ(f->Reixa->ColCount(), tKDESMF_B::NumColumnesMenu);
    // Cell checks: a section must exist; a new section resets both flags; flags are S or N.
    f->Reixa->SetRowCount(2);
    struct Cas {
        int col, row;
        const char* valor;
        bool valid;
        const char* resultat;
    } casos[] = {
        {tKDESMF_B::cmSeccio, 0, "", false, ""},
        {tKDESMF_B::cmSeccio, 0, "99", false, "99"},  // cleared only when the user is told
        {tKDESMF_B::cmSeccio, 0, "7", true, "7"},
        {tKDESMF_B::cmRepetir, 0, "s", true, "S"},
        {tKDESMF_B::cmRepetir, 0, "X", false, "X"},
        {tKDESMF_B::cmAcumulaPreu, 0, "", true, "N"},
        {tKDESMF_B::cmAcumulaPreu, 0, "S", true, "S"},
        {tKDESMF_B::cmSeccio, 1, "8", true, "8"},
        {tKDESMF_B::cmAcumulaPreu, 1, "S", true, "S"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::to_string(c.col) + " " + c.valor);
        QString v = QString::fromLatin1(c.valor);
        EXPECT_EQ(f->ReixaValidaCell(c.col, c.row, v, false), c.valid);
        EXPECT_EQ(v, QString::fromLatin1(c.resultat));
    }
    f->Reixa->SetCells(tKDESMF_B::cmRepetir, 0, QStringLiteral("S"));
    QString v = QStringLiteral("7");
    ASSERT_TRUE(f->ReixaValidaCell(tKDESMF_B::cmSeccio, 0, v, false));  // the section again: flags back to N
    EXPECT_EQ(Cel(tKDESMF_B::cmRepetir, 0), QStringLiteral("N"));
    EXPECT_EQ(Cel(tKDESMF_B::cmAcumulaPreu, 0), QStringLiteral("N"));
    EXPECT_EQ(Cel(tKDESMF_B::cmNom, 0), QStringLiteral("Primeros"));

    // Saving writes the sections and only the article's mark: its prices stay.
    f->ReixaEnter();
    f->BotoFINClick();
    EXPECT_EQ(f->fTipusError, bdErr_No);
    auto menu = [this](const char* sql) { return Valor(QString::fromLatin1(sql), {}).toString().trimmed(); };
    EXPECT_EQ(menu("SELECT COUNT(*) FROM KDMEZ WHERE M_CODIGO='M'"), QStringLiteral("2"));
    EXPECT_EQ(menu("SELECT M_SECCION FROM KDMEZ WHERE M_CODIGO='M' AND M_LINEA=2"), QStringLiteral("8"));
    EXPECT_EQ(menu("SELECT M_ACU_PRE FROM KDMEZ WHERE M_CODIGO='M' AND M_LINEA=2"), QStringLiteral("S"));
    EXPECT_EQ(Linies("M"), 0);
    EXPECT_EQ(Camp("A_ESCAND", "M"), QStringLiteral("S"));
    EXPECT_EQ(Camp("A_P_COMPRA", "M"), QStringLiteral("12"));
    EXPECT_EQ(Camp("A_P_VENTA1", "M"), QStringLiteral("14"));

    // Deleting removes the sections and keeps the mark.
    f->PosaTotEnBlanc();
    f->Codi->setText(QStringLiteral("M"));
    f->EntraCodi();
    ASSERT_EQ(f->Estat(), etMostra);
    f->SetPosicio(poMRBotons);
    f->Resposta = 1;  // OK
    f->BotoSUPClick();
    EXPECT_EQ(menu("SELECT COUNT(*) FROM KDMEZ WHERE M_CODIGO='M'"), QStringLiteral("0"));
    EXPECT_EQ(Camp("A_ESCAND", "M"), QStringLiteral("S"));
}

TEST_P(FinestraEscandall, AMenuTravelsThroughTheClipboardAndPastedLinesAreChecked)
{
    Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (7,'Primeros')"));
    Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (8,'Segundos')"));
    Article("M", "01A", "S", 12, 12);
    Article("M2", "01A", "", 10, 10);
    Executa(QStringLiteral("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('M',1,7,'S','N')"));
    Executa(QStringLiteral("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('M',2,8,'N','S')"));
    f->Codi->setText(QStringLiteral("M"));
    f->EntraCodi();
    ASSERT_EQ(f->TipusDesglos, tdESMFPerSeccio);
    ASSERT_EQ(f->Reixa->RowCount(), 2);
    // The menu view's titles come from the catalogue.
    EXPECT_EQ(f->Reixa->ColTitles(tKDESMF_B::cmSeccio), QStringLiteral("Sección"));
    EXPECT_EQ(f->Reixa->ColTitles(tKDESMF_B::cmAcumulaPreu), QStringLiteral("Acumula precio"));

    // From the button bar the whole menu is copied under the menu format, not the recipe one.
    f->SetPosicio(poMRBotons);
    f->BotoINSClick();
    EXPECT_TRUE(tZ72Clipboard::ClipboardTeFormat(QLatin1String(FormatPortapapersMenu)));
    EXPECT_FALSE(tZ72Clipboard::ClipboardTeFormat(QLatin1String(FormatPortapapersEscandall)));
    {
        std::unique_ptr<tZ72DadesClipboard> d = tZ72Clipboard::GetZ72Component(QLatin1String(FormatPortapapersMenu));
        ASSERT_TRUE(d);
        ASSERT_EQ(d->Linies().size(), 2);
        auto* l = qobject_cast<TDadesClipBoardKDESMFLin*>(d->Linies().at(1));
        ASSERT_TRUE(l);
        EXPECT_EQ(l->Cells().mid(0, 4), (QStringList{"8", "Segundos", "N", "S"}));
        EXPECT_TRUE(l->ColImportVenda3.isEmpty());
    }

    // A new menu: paste is offered in its first column and the lines arrive as they were.
    f->PosaTotEnBlanc();
    f->Codi->setText(QStringLiteral("M2"));
    f->EntraCodi();
    ASSERT_EQ(f->Estat(), etAlta);
    ASSERT_EQ(f->TipusDesglos, tdESMFPerSeccio);
    f->SetPosicio(poMRReixaCol1);
    {
        tModificacionsAFerAControls m;
        f->PreparaModificacions(m);
        EXPECT_EQ(m[tBotoINS].pTag, 19303);
        EXPECT_TRUE(m[tBotoINS].pEnabled);
    }
    f->Reixa->SetRow(0);
    f->BotoINSClick();
    EXPECT_TRUE(f->Missatges.isEmpty());
    ASSERT_EQ(f->Reixa->RowCount(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < tKDESMF_B::NumColumnesMenu; ++c)
            EXPECT_EQ(Cel(c, r), QStringList({r ? "8" : "7", r ? "Segundos" : "Primeros", r ? "N" : "S", r ? "S" : "N", "", "", "", ""})[c])
                << r << "," << c;
    f->ReixaEnter();
    f->BotoFINClick();
    EXPECT_EQ(f->fTipusError, bdErr_No);
    auto menu = [this](const char* sql) { return Valor(QString::fromLatin1(sql), {}).toString().trimmed(); };
    EXPECT_EQ(menu("SELECT COUNT(*) FROM KDMEZ WHERE M_CODIGO='M2'"), QStringLiteral("2"));
    EXPECT_EQ(menu("SELECT M_REPETIR FROM KDMEZ WHERE M_CODIGO='M2' AND M_SECCION=7"), QStringLiteral("S"));
    EXPECT_EQ(menu("SELECT M_ACU_PRE FROM KDMEZ WHERE M_CODIGO='M2' AND M_SECCION=8"), QStringLiteral("S"));

    // Pasted menu lines are checked: a section of this company, flags S or N (empty is N); the
    // name is read again and the blank columns stay blank whatever was copied.
    f->PosaTotEnBlanc();
    f->Codi->setText(QStringLiteral("L2"));
    Article("L2", "01A", "", 1, 1);
    f->EntraCodi();
    ASSERT_EQ(f->Estat(), etAlta);
    f->SetPosicio(poMRReixaCol1);
    auto posa = [](std::initializer_list<QStringList> linies) {
        TDadesClipBoardKDESMF dades;
        for (const QStringList& c : linies)
            (new TDadesClipBoardKDESMFLin(&dades))->SetCells(c);
        tZ72Clipboard::SetZ72Component(QLatin1String(FormatPortapapersMenu), dades);
    };
    struct Cas {
        QStringList linia;
        bool valid;
    } casos[] = {
        {{"99", "Inventada", "N", "N"}, false},   // no such section
        {{"x", "", "N", "N"}, false},
        {{"", "", "N", "N"}, false},
        {{"-7", "", "N", "N"}, false},
        {{"7", "", "X", "N"}, false},             // a flag other than S/N
        {{"7", "", "N", "SI"}, false},
        {{"8", "Otro nombre", "", "s", "9", "9", "9", "9", "999"}, true},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.linia.join(QLatin1Char('|')).toStdString());
        posa({c.linia});
        const int abans = f->Reixa->RowCount();
        f->Reixa->SetRow(0);
        EXPECT_EQ(f->EnganxaLinies(), c.valid);
        if (!c.valid) {
            EXPECT_EQ(f->Reixa->RowCount(), abans);
        }
    }
    // One bad line among good ones: nothing is pasted, and the user is told.
    posa({{"7", "", "S", "N"}, {"99", "", "N", "N"}});
    f->Reixa->SetRow(0);
    f->Missatges.clear();
    f->BotoINSClick();
    EXPECT_EQ(f->Missatges, QList<int>{TextPortapapersMenuNoValid});
    ASSERT_EQ(f->Reixa->RowCount(), 1);
    EXPECT_EQ(Cel(tKDESMF_B::cmSeccio, 0), QStringLiteral("8"));
    EXPECT_EQ(Cel(tKDESMF_B::cmNom, 0), QStringLiteral("Segundos"));
    EXPECT_EQ(Cel(tKDESMF_B::cmRepetir, 0), QStringLiteral("N"));
    EXPECT_EQ(Cel(tKDESMF_B::cmAcumulaPreu, 0), QStringLiteral("S"));
    for (int c = tKDESMF_B::cmAcumulaPreu + 1; c < tKDESMF_B::NumColumnesMenu; ++c)
        EXPECT_EQ(Cel(c, 0), QString()) << c;
    // Recipe lines are not offered in the menu view.
    TDadesClipBoardKDESMF recepta;
    (new TDadesClipBoardKDESMFLin(&recepta))->SetCells({QStringLiteral("S1")});
    tZ72Clipboard::SetZ72Component(QLatin1String(FormatPortapapersEscandall), recepta);
    tModificacionsAFerAControls m;
    f->PreparaModificacions(m);
    EXPECT_NE(m[tBotoINS].pTag, 19303);
    f->grab().save(QDir::tempPath() + QStringLiteral("/menu-%1.png").arg(int(GetParam())));
}

EMPRESA_PROVA_MOTORS(FinestraEscandall);

}  // namespace

namespace {

// The price update's process: one article only collects the answers; a level below 2 is refused
// on its question; otherwise every composite is updated and the run says so.
class ActualitzacioPreus : public EmpresaProva {};

TEST_P(ActualitzacioPreus, ProcessAnswers)
{
    Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_UBICACIO,A_P_COMPRA) VALUES ('S1','01A',2)"));
    Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_UBICACIO,A_ESCAND,A_P_COMPRA,A_P_VENTA1) VALUES ('C','00000','S',1,1)"));
    Executa(QStringLiteral("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_CANT_SIM,E_MERMA) VALUES ('C',1,'S1',3,0)"));
    TKDESAPF d;
    struct Cas {
        const char* article;
        const char* nivell;
        tZ72ResultatProces resultat;
        const char* focus;
        const char* cost;
    } casos[] = {
        {"C", "1", rp_Ok, "", "1"},                      // one article: nothing written here
        {"", "1", rp_ContinuaPreguntes, "Nivel", "1"},   // below 2
        {"", "x", rp_ContinuaPreguntes, "Nivel", "1"},
        {"", "2", rp_Ok, "", "6"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.article) + c.nivell);
        tZ72ParemetresProces p;
        p.Thread = &context;
        p.Opcions.fPosaValorOpcio(QStringLiteral("Codigo_Articulo"), QString::fromLatin1(c.article));
        p.Opcions.fPosaValorOpcio(QStringLiteral("Nivel"), QString::fromLatin1(c.nivell));
        p.Opcions.fPosaValorOpcio(QStringLiteral("Precio_Compra"), QStringLiteral("S"));
        p.Opcions.fPosaValorOpcio(QStringLiteral("Precios_Venta"), QStringLiteral("N"));
        d.ExecutaProces(p);
        EXPECT_EQ(p.Resultat, c.resultat);
        EXPECT_EQ(p.ControlAEnfocar, QString::fromLatin1(c.focus));
        EXPECT_EQ(MonedaATextAmbPunt(VariantAMoneda(Valor(QStringLiteral("SELECT A_P_COMPRA FROM KDART WHERE A_CODIGO='C'")))),
                  QString::fromLatin1(c.cost));
    }
    EXPECT_EQ(MonedaATextAmbPunt(VariantAMoneda(Valor(QStringLiteral("SELECT A_P_VENTA1 FROM KDART WHERE A_CODIGO='C'")))),
              QStringLiteral("1"));
}

EMPRESA_PROVA_MOTORS(ActualitzacioPreus);

}  // namespace

namespace {

TEST_P(FinestraEscandall, ExplodingAComponentReplacesItsRowByItsLines)
{
    Article("Y", "00000", "S", 1, 1);  // its recipe names X directly
    Linia("Y", 1, "X", 1);
    Carrega(QStringLiteral("X"));
    f->ReixaEnter();
    f->Reixa->SetRow(0);  // P: 3 x S1
    ASSERT_TRUE(f->ExplotaComponent());
    ASSERT_EQ(f->Reixa->RowCount(), 2);
    EXPECT_EQ(Cel(tKDESMF_B::cCodi, 0), QStringLiteral("S1"));
    EXPECT_EQ(M(tKDESMF_B::cQuantitat, 0), QStringLiteral("3"));
    EXPECT_EQ(M(tKDESMF_B::cImport, 0), QStringLiteral("3"));
    EXPECT_EQ(Cel(tKDESMF_B::cCodi, 1), QStringLiteral("S2"));
    EXPECT_EQ(MonedaATextAmbPunt(f->BackEnd()->PreusEscandall[pCost]), QStringLiteral("23"));

    // A component whose recipe names the composite is refused and nothing changes.
    f->Reixa->SetCells(tKDESMF_B::cCodi, 1, QStringLiteral("Y"));
    f->Reixa->SetRow(1);
    EXPECT_FALSE(f->ExplotaComponent());
    EXPECT_EQ(f->Reixa->RowCount(), 2);
    EXPECT_EQ(Cel(tKDESMF_B::cCodi, 1), QStringLiteral("Y"));
}

}  // namespace

namespace {

TEST_P(FinestraEscandall, TheSectionQuantityFormulaTurnsUnitsIntoTheQuantity)
{
    Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FORCAN) VALUES (7,'Por cajas','12')"));
    Executa(QStringLiteral("UPDATE KDART SET A_SECCION=7 WHERE A_CODIGO='S2'"));
    Carrega(QStringLiteral("X"));
    QString q = QStringLiteral("2");  // two boxes of twelve
    EXPECT_TRUE(f->ReixaValidaCell(tKDESMF_B::cQuantitat, 1, q, true));
    EXPECT_EQ(MonedaATextAmbPunt(TextAMoneda(q)), QStringLiteral("24"));
    q = QStringLiteral("2");  // a component without formula keeps what is typed
    EXPECT_TRUE(f->ReixaValidaCell(tKDESMF_B::cQuantitat, 0, q, true));
    EXPECT_EQ(q, QStringLiteral("2"));
}

}  // namespace

namespace {

TEST_P(FinestraEscandall, ButtonsFollowTheFocus)
{
    Carrega(QStringLiteral("X"));
    f->ReixaEnter();
    struct Cas {
        tZ72Posicio posicio;
        int boto2LinA;
        bool f3;
    } casos[] = {
        {poMRReixaCol1, TextExplotar, true},
        {poMRReixaCol2, OperacioActualitzarPreusEscandall, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(int(c.posicio));
        f->SetPosicio(c.posicio);
        tModificacionsAFerAControls m;
        f->PreparaModificacions(m);
        EXPECT_EQ(m[tBoto2LinA].pTag, c.boto2LinA);
        EXPECT_EQ(m[tBotoF3].pEnabled, c.f3);
        if (c.f3) {
            EXPECT_EQ(m[tBotoF3].pF3BuscarATaula, 10);  // articles
        }
        EXPECT_EQ(m[tBotoF2].pEnabled, c.f3);
    }
}

}  // namespace

namespace {

// Previous and next: open while there is somewhere to go; at the first (last) recipe a move that
// cannot leave it closes that way, and the way back stays open after a move.
TEST_P(FinestraEscandall, PreviousAndNextStopAtTheFirstAndLastRecipe)
{
    auto estat = [this] {
        tModificacionsAFerAControls m;
        f->PreparaModificacions(m);
        return std::pair{m[tBotoANT].pEnabled, m[tBotoSIG].pEnabled};
    };
    f->SetPosicio(poMRBotons);
    EXPECT_EQ(estat(), std::pair(false, false));  // empty window
    EXPECT_TRUE(f->fBof && f->fEof);
    Carrega(QStringLiteral("P"));  // the lowest composite, loaded by its code
    f->SetPosicio(poMRBotons);
    EXPECT_FALSE(f->fBof);
    f->BotoANTERIORClick();  // nothing before it: it stays, and now it is known as the first
    ASSERT_EQ(f->BackEnd()->Codi, QStringLiteral("P"));
    EXPECT_TRUE(f->fBof);
    EXPECT_EQ(estat(), std::pair(false, true));
    f->BotoSEGUENTClick();
    ASSERT_EQ(f->BackEnd()->Codi, QStringLiteral("X"));
    EXPECT_FALSE(f->fEof);
    EXPECT_EQ(estat(), std::pair(true, true));
    f->BotoSEGUENTClick();  // the highest: it stays, and the way forward closes
    ASSERT_EQ(f->BackEnd()->Codi, QStringLiteral("X"));
    EXPECT_TRUE(f->fEof);
    EXPECT_EQ(estat(), std::pair(true, false));
    f->PosaTotEnBlanc();
    EXPECT_TRUE(f->fBof && f->fEof);
    EXPECT_FALSE(f->fClickAnterior || f->fClickSeguent);
}

}  // namespace

namespace {

// A description with an underscore is a template: its editor opens without the underscore, with
// nothing selected and the caret where the underscore was.
TEST_P(FinestraEscandall, TheDescriptionEditorOpensWithoutTheUnderscore)
{
    Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_P_COMPRA) VALUES ('PAN','Pan _','01A',1)"));
    Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_P_COMPRA) VALUES ('VINO','Vino _ reserva','01A',1)"));
    Carrega(QStringLiteral("X"));
    f->ReixaEnter();
    struct Cas {
        const char* codi;
        const char* text;
        int cursor;
    } casos[] = {{"PAN", "Pan ", 4}, {"VINO", "Vino  reserva", 6}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.codi);
        QString v = QString::fromLatin1(c.codi);
        ASSERT_TRUE(f->ReixaValidaCell(tKDESMF_B::cCodi, 0, v, false));
        ASSERT_EQ(Cel(tKDESMF_B::cPedirDescripcio, 0), QStringLiteral("S"));
        f->Reixa->SetFocus();
        f->Reixa->Posiciona(tKDESMF_B::cDescrip, 0);
        f->Reixa->EntraACellActual();
        QApplication::processEvents();
        tZ72InplaceEdit* e = f->Reixa->InplaceEdit();
        ASSERT_TRUE(e && f->Reixa->MostrantInplaceEdit());
        EXPECT_EQ(e->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(e->TexteInicial, QString::fromLatin1(c.text));
        EXPECT_FALSE(e->hasSelectedText());
        EXPECT_EQ(e->cursorPosition(), c.cursor);
        f->Reixa->AmagaEditor(false);
    }
}

}  // namespace

namespace {

// Articles found by any of their codes: a supplier reference or an additional code typed as a
// component becomes the article's own code, with its data; an unknown one is cleared and opens
// the lookup.
TEST_P(FinestraEscandall, AComponentIsFoundByAnyOfItsCodes)
{
    Executa(QStringLiteral("UPDATE KDINI SET I_COD_ADI='S'"));
    context.RefrescaValorsTaulaINI();
    Executa(QStringLiteral("UPDATE KDART SET A_DESCRIP='Harina',A_REF_PROV='PROV-S2' WHERE A_CODIGO='S2'"));
    Executa(QStringLiteral("UPDATE KDART SET A_DESCRIP='Sal' WHERE A_CODIGO='S1'"));
    Executa(QStringLiteral("UPDATE KDART SET A_REF_PROV='REF-X' WHERE A_CODIGO='X'"));
    Executa(QStringLiteral("INSERT INTO KDARA (D_CODIGO,D_CODADI) VALUES ('S1','ADI-S1')"));
    Carrega(QStringLiteral("X"));
    struct Cas {
        const char* tecleig;
        bool missatges;
        bool valid;
        const char* codi;  // what the line keeps
        const char* descripcio, *referencia, *cost;
        int missatge, cerques;
    } casos[] = {
        {"prov-s2", true, true, "S2", "Harina", "PROV-S2", "10", 0, 0},  // supplier reference
        {"ADI-S1", true, true, "S1", "Sal", "", "1", 0, 0},              // additional code
        {"S2", true, true, "S2", "Harina", "PROV-S2", "10", 0, 0},       // the code itself
        {"REF-X", true, false, "", "", "", "", TextComponentIgualCompost, 0},  // the composite by its reference
        {"NOEXISTE", true, false, "", "", "", "", 0, 1},
        {"NOEXISTE", false, false, "", "", "", "", 0, 0},  // a silent check opens nothing
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.tecleig);
        f->Missatges.clear();
        f->Cerques = 0;
        f->Reixa->SetCells(tKDESMF_B::cCodi, 1, QStringLiteral("S2"));
        QString valor = QString::fromLatin1(c.tecleig);
        EXPECT_EQ(f->ReixaValidaCell(tKDESMF_B::cCodi, 1, valor, c.missatges), c.valid);
        EXPECT_EQ(f->Missatges.contains(c.missatge), c.missatge != 0);
        EXPECT_EQ(f->Cerques, c.cerques);
        if (!c.valid) {
            if (c.cerques || !c.missatges) {
                EXPECT_EQ(Cel(tKDESMF_B::cCodi, 1), QString());  // an unknown code is cleared
            }
            continue;
        }
        EXPECT_EQ(valor, QString::fromLatin1(c.codi));
        EXPECT_EQ(Cel(tKDESMF_B::cCodi, 1), QString::fromLatin1(c.codi));
        EXPECT_EQ(Cel(tKDESMF_B::cDescrip, 1), QString::fromUtf8(c.descripcio));
        EXPECT_EQ(Cel(tKDESMF_B::cRefProv, 1), QString::fromLatin1(c.referencia));
        EXPECT_EQ(M(tKDESMF_B::cCost, 1), QString::fromLatin1(c.cost));
        EXPECT_EQ(f->CacheART.fBuscaValorOpcio(QStringLiteral("A_CODIGO")).toString().trimmed(), QString::fromLatin1(c.codi));
    }
}

// A composite typed by another of its codes opens the recipe (or the menu) of the article's own
// code; an unknown code opens the lookup and loads nothing.
TEST_P(FinestraEscandall, ACompositeIsFoundByAnyOfItsCodes)
{
    Executa(QStringLiteral("UPDATE KDINI SET I_COD_ADI='S'"));
    context.RefrescaValorsTaulaINI();
    Executa(QStringLiteral("UPDATE KDART SET A_REF_PROV='REF-X',A_DESCRIP='Pastel' WHERE A_CODIGO='X'"));
    Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (7,'Primeros')"));
    Article("M", "01A", "S", 12, 12);
    Executa(QStringLiteral("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('M',1,7,'S','N')"));
    Executa(QStringLiteral("INSERT INTO KDARA (D_CODIGO,D_CODADI) VALUES ('M','ADI-M')"));
    struct Cas {
        const char* tecleig;
        const char* codi;  // the document loaded; empty: none
        TKDESMFTipusDesglos vista;
        int files, cerques;
    } casos[] = {
        {"REF-X", "X", tdESMFPerArticle, 2, 0},
        {"ADI-M", "M", tdESMFPerSeccio, 1, 0},
        {"NOEXISTE", "", tdESMFPerArticle, 0, 1},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.tecleig);
        f->PosaTotEnBlanc();
        f->CommutaReixeta(tdESMFPerArticle);
        f->Cerques = 0;
        f->Codi->setText(QString::fromLatin1(c.tecleig));
        f->EntraCodi();
        EXPECT_EQ(f->Cerques, c.cerques);
        EXPECT_EQ(f->BackEnd()->Codi, QString::fromLatin1(c.codi));
        EXPECT_EQ(f->TipusDesglos, c.vista);
        if (!*c.codi) {
            EXPECT_EQ(f->Estat(), etBuit);
            EXPECT_EQ(f->Codi->TextSenseFormat().trimmed(), QString::fromLatin1(c.tecleig));  // left to correct
            continue;
        }
        EXPECT_EQ(f->Estat(), etMostra);
        EXPECT_EQ(f->Codi->TextSenseFormat().trimmed(), QString::fromLatin1(c.codi));
        EXPECT_EQ(f->Reixa->RowCount(), c.files);
    }
    EXPECT_EQ(f->Descripcio->Caption(), QString());
    // While a composite is taken its code is accepted as it is, without a lookup.
    f->PosaTotEnBlanc();
    f->Codi->setText(QStringLiteral("REF-X"));
    f->EntraCodi();
    ASSERT_EQ(f->BackEnd()->Codi, QStringLiteral("X"));
    EXPECT_EQ(f->Descripcio->Caption(), QStringLiteral("Pastel"));
    QString otro = QStringLiteral("NOEXISTE");
    f->Cerques = 0;
    EXPECT_TRUE(f->CodiValida(otro, true));
    EXPECT_EQ(f->Cerques, 0);
}

// With a section quantity formula the quantity editor opens with the value before the formula,
// and leaving it as it is (or with Esc) keeps the stored quantity; without one it shows the
// quantity itself.
TEST_P(FinestraEscandall, TheQuantityEditorShowsTheValueBeforeTheFormula)
{
    Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FORCAN) VALUES (7,'Por cajas','12')"));
    Executa(QStringLiteral("UPDATE KDART SET A_SECCION=7 WHERE A_CODIGO='S2'"));
    Executa(QStringLiteral("UPDATE KDESC SET E_CANT_SIM=24 WHERE E_COD_COM='X' AND E_LINEA=2"));  // two boxes
    Carrega(QStringLiteral("X"));
    f->ReixaEnter();
    struct Cas {
        int fila;
        bool acceptar;
        const char* editor;  // the editor's value
        const char* quantitat;  // the line's quantity after leaving it
    } casos[] = {
        {1, true, "2", "24"},
        {1, false, "2", "24"},  // Esc
        {0, true, "1", "1"},    // P has no formula
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(testing::Message() << c.fila << " " << c.acceptar);
        f->Reixa->SetFocus();
        f->Reixa->Posiciona(tKDESMF_B::cQuantitat, c.fila);
        f->Reixa->EntraACellActual();
        QApplication::processEvents();
        tZ72InplaceEdit* e = f->Reixa->InplaceEdit();
        ASSERT_TRUE(e && f->Reixa->MostrantInplaceEdit());
        EXPECT_EQ(MonedaATextAmbPunt(TextAMoneda(e->TextSenseFormat())), QString::fromLatin1(c.editor));
        EXPECT_EQ(MonedaATextAmbPunt(TextAMoneda(e->TexteInicial)), QString::fromLatin1(c.editor));
        EXPECT_TRUE(f->Reixa->AmagaEditor(c.acceptar));
        EXPECT_EQ(M(tKDESMF_B::cQuantitat, c.fila), QString::fromLatin1(c.quantitat));
    }
    EXPECT_EQ(M(tKDESMF_B::cImport, 1), QStringLiteral("240"));
}

}  // namespace
