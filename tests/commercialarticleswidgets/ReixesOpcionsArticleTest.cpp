// The satellite grids of the article window's options page on a company of each engine: cells
// and rows refused with their messages, kinds and names filled in, batches with stock locked,
// Enter chaining to the next grid, and a grid saved through the back end when it is left.
#include "RespostesMissatges.h"
#include "EmpresaProva.h"
#include "KD.Operacions.MantenimentART.h"
#include "KD.Operacions.MantenimentART.ReixesOpcions.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"
#include "Z72.Util.TextCatalogue.h"
#include "Z72.Controls.PageControl.h"
#include "TestSupport.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

class ReixesOpcions : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_PREC_ESP='S', I_ART_BAR='S', I_COD_ADI='S', I_NUM_FAB='S', I_TRAZABI='S', "
                "I_SEC_ADI='S'");
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (3)");
        Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (7)");
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (12,'BAR PEPE')");
        Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP,A_SECCION,A_REF_PROV) VALUES ('A1','A1','UNO',7,'R1')");
        Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP) VALUES ('B2','B2','DOS')");
        SetConsultaNivellAcces([](int) { return AcTotal; });
        ASSERT_TRUE(Idioma().ObraLlibreria("VQ", false, 1, testsupport::DataFile(QStringLiteral("data/lang"))));
        f = new TKDARMF(nullptr, 21016, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(1024, 768);
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        f->Codi->setFocus();
        f->Codi->setText("A1");
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
        ASSERT_EQ(f->CodiArticle(), "A1");
        f->PageControl->setCurrentWidget(f->HojaOpciones);
        Processa();
        peca = std::make_unique<tKDPecaReixesOpcions>(*f);
        peca->ObraTaules();
        f->DadesArticle()->CarregaPestanyaOpcions(f->ReixaPreusEspecials, f->ReixaBarems, f->ReixaCodisAddicionals,
                                                 f->ReixaSeccionsAddicionals, f->ReixaNumerosFabricacio,
                                                 f->ReixaPartides, f->ReixaMultimagatzem);
    }
    void TearDown() override
    {
        peca.reset();
        delete f.data();
        Processa();
        SetConsultaNivellAcces(nullptr);
        Idioma().TancaLlibreria();
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    // Puts a row of texts in the grid at parFila (the grid grows as needed).
    static void Fila(tZ72StringGrid* g, int parFila, const QStringList& valors)
    {
        if (g->RowCount() <= parFila)
            g->SetRowCount(parFila + 1);
        for (int c = 0; c < valors.size(); ++c)
            g->SetCells(c, parFila, valors.at(c));
    }
    QString Text(int id) { return Idioma().LlegeixText(id); }

    QPointer<TKDARMF> f;
    std::unique_ptr<tKDPecaReixesOpcions> peca;
};

TEST_P(ReixesOpcions, SpecialPriceKindsNumbersAndDuplicates)
{
    tZ72StringGrid* g = f->ReixaPreusEspecials;
    g->SetRowCount(0);
    // A price and a discount without a kind: refused on column 0, no message.
    Fila(g, 0, {"", "", "", "", "5", "10"});
    EXPECT_FALSE(peca->ValidaLinea(g, 0, true));
    EXPECT_EQ(g->Col(), 0);

    // An existing customer typed with a blank kind: "C", its name and the article's reference.
    QString numero = "12";
    EXPECT_TRUE(peca->ValidaCell(g, 1, 0, numero, false));
    EXPECT_EQ(g->Cells(0, 0), "C");
    EXPECT_EQ(g->Cells(2, 0), "BAR PEPE");
    EXPECT_EQ(g->Cells(3, 0), "R1");
    g->SetCells(1, 0, "12");
    EXPECT_TRUE(peca->ValidaLinea(g, 0, true));
    // A customer that does not exist is refused.
    QString falta = "99";
    EXPECT_FALSE(peca->ValidaCell(g, 1, 0, falta, false));

    // Changing the kind of a complete row empties number, name and reference.
    QString p = "P";
    EXPECT_TRUE(peca->ValidaCell(g, 0, 0, p, false));
    for (int c = 1; c <= 3; ++c)
        EXPECT_TRUE(g->Cells(c, 0).isEmpty()) << c;

    // Groups: number 0 refused, 3 accepted without a name.
    struct Cas {
        const char* numero;
        bool valid;
    };
    for (const Cas& c : {Cas{"0", false}, Cas{"3", true}}) {
        Fila(g, 0, {"G", c.numero, "", "", "5", ""});
        EXPECT_EQ(peca->ValidaLinea(g, 0, false), c.valid) << c.numero;
        if (!c.valid) {
            EXPECT_EQ(g->Col(), 1);
        }
    }

    // Two customer rows with the same number: 33196; a customer and a group of the same number pass.
    Fila(g, 0, {"C", "12", "BAR PEPE", "R1", "5", ""});
    Fila(g, 1, {"G", "12", "", "", "6", ""});
    EXPECT_TRUE(peca->ValidaLinea(g, 1, true));
    Fila(g, 1, {"C", "12", "BAR PEPE", "R1", "6", ""});
    RespostesMissatges respostes({"Aceptar"}, "Aceptar");
    EXPECT_FALSE(peca->ValidaLinea(g, 1, true));
    EXPECT_EQ(respostes.Textos, QStringList{Text(33196)});

    // Cell rules: the name never editable, the supplier reference only on a supplier row.
    tZ72GridPropietatsCelda prop;
    peca->ObtePropietatsCelda(g, 2, 0, prop);
    EXPECT_FALSE(prop.Editable);
    tZ72GridPropietatsCelda ref;
    peca->ObtePropietatsCelda(g, 3, 0, ref);
    EXPECT_FALSE(ref.Editable);
    Fila(g, 0, {"P", "4", "", "", "5", ""});
    tZ72GridPropietatsCelda refP;
    peca->ObtePropietatsCelda(g, 3, 0, refP);
    EXPECT_TRUE(refP.Editable);
    tZ72GridPropietatsCelda grup;
    Fila(g, 0, {"G", "4", "", "", "5", ""});
    peca->ObtePropietatsCelda(g, 1, 0, grup);
    EXPECT_EQ(grup.LongitudInt(), 2);
}

TEST_P(ReixesOpcions, ScalesCodesBatchesAndSectionsAreChecked)
{
    RespostesMissatges respostes({}, "Aceptar");
    struct Cas {
        const char* nom;
        tZ72StringGrid* TKDARMF::*grid;
        int col;
        const char* text;
        bool valid;
        int missatge;  // 0: none
    };
    const Cas celles[] = {
        {"price level 4", &TKDARMF::ReixaBarems, 0, "4", false, 33141},
        {"price level 3", &TKDARMF::ReixaBarems, 0, "3", true, 0},
        {"additional code that is another article", &TKDARMF::ReixaCodisAddicionals, 0, "b2", false, 33114},
        {"new additional code", &TKDARMF::ReixaCodisAddicionals, 0, "X-1", true, 0},
        {"section 0", &TKDARMF::ReixaSeccionsAddicionals, 0, "0", false, 33161},
        {"the main section", &TKDARMF::ReixaSeccionsAddicionals, 0, "7", false, 33116},
        {"a section that does not exist", &TKDARMF::ReixaSeccionsAddicionals, 0, "9", false, 33117},
        {"an existing section", &TKDARMF::ReixaSeccionsAddicionals, 0, "3", true, 0},
    };
    for (const Cas& c : celles) {
        SCOPED_TRACE(c.nom);
        respostes.Textos.clear();
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(peca->ValidaCell((*f).*(c.grid), c.col, 0, text, true), c.valid);
        if (c.missatge == 33114) {
            // Told by the code check itself, through the program's information box.
        } else if (c.missatge != 0) {
            ASSERT_EQ(respostes.Textos.size(), 1);
            EXPECT_EQ(respostes.Textos.first(), Text(c.missatge));
        } else {
            EXPECT_TRUE(respostes.Textos.isEmpty());
        }
    }
    // The code typed is normalised.
    QString codi = "x-2 ";
    EXPECT_TRUE(peca->ValidaCell(f->ReixaCodisAddicionals, 0, 0, codi, false));
    EXPECT_EQ(codi, "X-2");

    // Scales: a price without quantity is refused silently.
    tZ72StringGrid* b = f->ReixaBarems;
    Fila(b, 0, {"1", "", "5", ""});
    respostes.Textos.clear();
    EXPECT_FALSE(peca->ValidaLinea(b, 0, true));
    EXPECT_TRUE(respostes.Textos.isEmpty());

    // Sections 7 and 07 are the same number.
    tZ72StringGrid* s = f->ReixaSeccionsAddicionals;
    Fila(s, 0, {"3"});
    Fila(s, 1, {"03"});
    EXPECT_FALSE(peca->ValidaLinea(s, 1, true));
    EXPECT_EQ(respostes.Textos.last(), Text(33118));

    // Batches: one with initial stock is read only and cannot be deleted; a new one gets the
    // working date and stock 0.
    tZ72StringGrid* p = f->ReixaPartides;
    p->SetRowCount(0);
    Fila(p, 0, {"L1", "01/01/26", "0", "5"});
    Fila(p, 1, {"L2", "", "", ""});
    tZ72GridPropietatsCelda prop;
    peca->ObtePropietatsCelda(p, 0, 0, prop);
    EXPECT_FALSE(prop.Editable);
    p->SetRow(0);
    EXPECT_FALSE(p->OnUsuariEsborraFilesSeleccionades(p));
    EXPECT_TRUE(peca->ValidaLinea(p, 1, false));
    EXPECT_EQ(p->Cells(1, 1), GLOB().DataUsuari().date().toString("dd/MM/yy"));
    EXPECT_EQ(p->Cells(2, 1), "0");
    p->SetRow(1);
    EXPECT_TRUE(p->OnUsuariEsborraFilesSeleccionades(p));
    Fila(p, 2, {"L2", "", "", ""});
    EXPECT_FALSE(peca->ValidaLinea(p, 2, true));
    EXPECT_EQ(respostes.Textos.last(), Text(33194));
}

TEST_P(ReixesOpcions, LeavingAGridSavesItAndEnterMovesToTheNextGrid)
{
    tZ72StringGrid* c = f->ReixaCodisAddicionals;
    c->SetRowCount(0);
    Fila(c, 0, {"X-1"});
    Fila(c, 1, {""});
    c->UsuariHaModificat = true;
    EXPECT_TRUE(peca->Surt(c));
    EXPECT_EQ(Valor("SELECT D_CODADI FROM KDARA WHERE D_CODIGO='A1'").toString().trimmed(), "X-1");

    // Enter on the empty last row: straight to the additional sections when walking through
    // every field, else the confirm button.
    c->SetFocus();
    c->Posiciona(0, 1);
    f->fCalEditarTotsElsCampsAlModificar = true;
    EXPECT_TRUE(peca->PolsatINTRO(c));
    Processa();
    // The grid or its cell editor holds the focus.
    EXPECT_TRUE(f->ReixaSeccionsAddicionals->isAncestorOf(QApplication::focusWidget()));
    c->SetFocus();
    c->Posiciona(0, 1);
    f->fCalEditarTotsElsCampsAlModificar = false;
    EXPECT_TRUE(peca->PolsatINTRO(c));
    Processa();
    EXPECT_TRUE(f->BotoINT->hasFocus() || !f->BotoINT->isEnabled());
    // Not on a filled row.
    c->Posiciona(0, 0);
    EXPECT_FALSE(peca->PolsatINTRO(c));

    // Backspace at the start of the additional sections goes back to the batches (the first grid
    // of its list that is on), to the last row, only while walking through every field.
    tZ72StringGrid* p = f->ReixaPartides;
    p->SetRowCount(0);
    Fila(p, 0, {"L1", "01/01/26", "0", ""});
    Fila(p, 1, {"L2", "02/01/26", "0", ""});
    f->ReixaSeccionsAddicionals->SetFocus();
    Processa();
    f->fCalEditarTotsElsCampsAlModificar = false;
    peca->PolsatRetroCol1Fila1(f->ReixaSeccionsAddicionals);
    Processa();
    EXPECT_FALSE(p->isAncestorOf(QApplication::focusWidget()));
    f->fCalEditarTotsElsCampsAlModificar = true;
    peca->PolsatRetroCol1Fila1(f->ReixaSeccionsAddicionals);
    Processa();
    EXPECT_TRUE(p->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(p->Row(), 1);
    EXPECT_EQ(p->Col(), 1);
    if (const QString captures = qEnvironmentVariable("QUORVA_CAPTURES"); !captures.isEmpty())
        f->grab().save(captures + "/articles-opcions-graelles.png");
}

// Leaving the options page: the current row of the special prices, additional codes, batches
// and additional sections must pass, in that order; the first refused one keeps the page.
TEST_P(ReixesOpcions, AFaultyCurrentRowKeepsTheOptionsPage)
{
    RespostesMissatges respostes({}, "Aceptar");
    const int mant = f->PageControl->indexOf(f->Mant);
    struct Cas {
        const char* nom;
        tZ72StringGrid* TKDARMF::*grid;
        QList<QStringList> files;  // the last one is the current row
        bool surt;
    };
    const Cas casos[] = {
        {"a special price for a customer who does not exist", &TKDARMF::ReixaPreusEspecials, {{"C", "999", "", "", "1"}}, false},
        {"an additional code twice", &TKDARMF::ReixaCodisAddicionals, {{"X-1"}, {"X-1"}}, false},
        {"a batch twice", &TKDARMF::ReixaPartides, {{"L1", "01/01/26", "0", ""}, {"L1", "", "", ""}}, false},
        {"an additional section twice", &TKDARMF::ReixaSeccionsAddicionals, {{"3"}, {"03"}}, false},
        {"every row right", &TKDARMF::ReixaSeccionsAddicionals, {{"3"}}, true},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        for (tZ72StringGrid* g : {f->ReixaPreusEspecials, f->ReixaCodisAddicionals, f->ReixaPartides,
                                  f->ReixaSeccionsAddicionals}) {
            g->SetRowCount(1);
            for (int col = 0; col < g->ColCount(); ++col)
                g->SetCells(col, 0, QString());
            g->SetRow(0);
        }
        tZ72StringGrid* g = (*f).*(c.grid);
        for (int r = 0; r < c.files.size(); ++r)
            Fila(g, r, c.files.at(r));
        g->SetRow(int(c.files.size()) - 1);
        EXPECT_EQ(f->PageControlChanging(mant), c.surt);
        EXPECT_EQ(f->PageControl->currentWidget(), f->HojaOpciones);
    }
}

// Closing with the focus in the additional sections grid: only its focused cell decides, quietly.
TEST_P(ReixesOpcions, ClosingFromTheAdditionalSectionsAsksOnlyTheirCell)
{
    RespostesMissatges respostes({}, "Aceptar");
    tZ72StringGrid* s = f->ReixaSeccionsAddicionals;
    const struct {
        const char* text;
        bool tanca;
    } casos[] = {{"9", false}, {"7", false}, {"3", true}, {"", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.text);
        s->SetRowCount(1);
        s->SetCells(0, 0, QString::fromUtf8(c.text));
        s->SetFocus();
        s->Posiciona(0, 0);
        Processa();
        ASSERT_TRUE(s == QApplication::focusWidget() || s->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(f->FormCloseQuery(), c.tanca);
    }
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join('|').toStdString();
    s->SetCells(0, 0, QString());
}

TEST_P(ReixesOpcions, AFailedSaveKeepsTheRowsAndSaysWhy)
{
    // Another workstation deleted the article meanwhile: its rows cannot be stored.
    Executa("DELETE FROM KDART WHERE A_CODIGO='A1'");
    tZ72StringGrid* c = f->ReixaCodisAddicionals;
    c->SetRowCount(0);
    Fila(c, 0, {"X-9"});
    c->UsuariHaModificat = true;
    RespostesMissatges respostes({}, "Aceptar");
    EXPECT_FALSE(peca->Surt(c));
    EXPECT_EQ(respostes.Textos.size(), 1);
    EXPECT_EQ(c->Cells(0, 0), "X-9");
    EXPECT_TRUE(c->UsuariHaModificat);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDARA").toInt(), 0);
}

EMPRESA_PROVA_MOTORS(ReixesOpcions);

}  // namespace
