// The keyboard split-bill window on a billed table: the keys move lines, switch sides, pay a
// side, start a new bill, print, page and accept; closing without accepting still saves; a
// screenshot of the window at work.
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPDFF.h"
#include "VQ.Operacions.TPV.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.SGrid.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

QString S(const char* t)
{
    return QString::fromUtf8(t);
}


tVQTPC_B_DadesTPL Lin(const char* codi, const char* desc, int iva, const char* q, int preu)
{
    tVQTPC_B_DadesTPL l;
    l.V_CODIGO = S(codi);
    l.V_DESCRIP = S(desc);
    l.V_TIPO_IVA = iva;
    l.V_CANTIDAD = Mn(q);
    l.V_P_UNIT = Money::fromInteger(preu);
    l.V_SECCION = 100;
    return l;
}

class DividirFinestra : public VendaTPVProva {
protected:
    void TearDown() override
    {
        delete f;
        f = nullptr;
        tVQTPC_Dades::OnImprimeixDocumentTPV = nullptr;
        VendaTPVProva::TearDown();
    }
    // Table 5 billed with three articles, and the split window open on it.
    void Obre()
    {
        NouModel(moNormalExecucio);
        tVQTPC_B_DadesDocumentAparcat doc;
        doc.Capcalera.V_MESA = 5;
        doc.Capcalera.V_TIP_DOC = etdTPV_Factura;
        doc.Capcalera.V_SER_FAC = S("A");
        doc.Linies << Lin("A1", "ENTRECOT", 1, "3", 10) << Lin("A2", "VINO", 2, "2", 5) << Lin("A3", "PAN", 3, "1", 2);
        PosaDocumentAReixa(doc);
        fDades->SerFEstat(eTPC_Alta);
        fDades->FerGravaDocument(etFacturat, 5, 2);
        tZ72Opcions o;
        o.fPosaValorOpcio(S("Dades"), QVariant::fromValue(static_cast<void*>(fDades.get())));
        f = new TVQTPDFF(nullptr, 0, o);
        f->ExecutaFormCreate();
        f->resize(1004, 740);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        Processa();
        f->DadesDiv().OnCobraCostat = [this](tEsquerraDreta s) {
            fPagats << int(s);
            tVQTPC_Cobraments c;
            c.Cobrat1.Import = fDades->Acumulats.Total;
            fDades->PassarDocumentACobrat(5, 2, &c);
            return 1;
        };
    }
    tZ72StringGrid* Matriu(tEsquerraDreta s) { return f->Costats[size_t(s)].Matriu; }
    // Codes and quantities of a side's grid as the user sees them.
    QString Vist(tEsquerraDreta s)
    {
        tZ72StringGrid* g = Matriu(s);
        QStringList r;
        for (int i = 0; i < g->RowCount(); ++i) {
            const QString codi = g->Cells(tVQTPC_Dividir::ColumnaReixa(s, kDivCodi), i);
            if (!codi.isEmpty())
                r << codi + u'x' + g->Cells(tVQTPC_Dividir::ColumnaReixa(s, kDivQuantitat), i);
        }
        return r.join(u' ');
    }
    void Tecla(tEsquerraDreta s, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : Matriu(s);
        QTest::keyClick(w, k, m);
        Processa();
    }
    void Captura(const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", QDir::tempPath());
        f->grab().save(QDir(dir).filePath(nom + S(".png")));
    }
    int N(const char* sql) { return Valor(S(sql)).toInt(); }

    TVQTPDFF* f = nullptr;
    QList<int> fPagats;
};

TEST_P(DividirFinestra, TheNumericKeypadSplitsPaysPrintsAndAccepts)
{
    auto respostes = std::make_unique<RespostesMissatges>(QStringList(), S("Aceptar"));
    QList<int> impresos;
    tVQTPC_Dades::OnImprimeixDocumentTPV = [this, &impresos](tZ72Opcions&) {
        impresos << fDades->DocumentAparcat.Capcalera.V_NUM_DOC;
        return true;
    };
    Obre();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(f->Titol->text(), S("Mesa 5"));
    EXPECT_TRUE(Matriu(tEsquerra)->hasFocus());
    EXPECT_EQ(Vist(tEsquerra), S("A1x3 A2x2 A3x1"));
    EXPECT_EQ(f->Costats[0].DDoc->text(), S("A-1"));
    // Space moves the current row's unit; the arrow keys go down and across.
    Tecla(tEsquerra, Qt::Key_Space);
    Tecla(tEsquerra, Qt::Key_Down);
    Tecla(tEsquerra, Qt::Key_Space);
    EXPECT_EQ(Vist(tEsquerra), S("A1x2 A2x1 A3x1"));
    EXPECT_EQ(Vist(tDreta), S("A1x1 A2x1"));
    EXPECT_EQ(f->Costats[1].ImportTotal->text() + f->Costats[1].ImportTotalDecimals->text(), S("17,60"));
    Tecla(tEsquerra, Qt::Key_Right);
    EXPECT_TRUE(Matriu(tDreta)->hasFocus());
    // On the right the wine last moved is current: Space sends it back into its own row.
    Tecla(tDreta, Qt::Key_Space);
    EXPECT_EQ(Vist(tEsquerra), S("A1x2 A2x2 A3x1"));
    EXPECT_EQ(Vist(tDreta), S("A1x1"));
    Tecla(tDreta, Qt::Key_Left);
    EXPECT_TRUE(Matriu(tEsquerra)->hasFocus());
    Tecla(tEsquerra, Qt::Key_Up);
    Tecla(tEsquerra, Qt::Key_Space);
    EXPECT_EQ(Vist(tDreta), S("A1x2"));
    Captura(S("split-window"));

    // Keypad 3 pays the right bill: saved as invoice 2, paid (its open document removed), blanked.
    Tecla(tEsquerra, Qt::Key_3, Qt::KeypadModifier);
    EXPECT_EQ(fPagats, QList<int>{1});
    EXPECT_EQ(Vist(tDreta), QString());
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDTPV WHERE V_MESA=5"), 1);
    // A new right bill with one unit, then on the right N (keypad decimal point) stores it and
    // starts another.
    Tecla(tEsquerra, Qt::Key_Space);
    EXPECT_EQ(Vist(tDreta), S("A1x1"));
    Tecla(tEsquerra, Qt::Key_Right);
    Tecla(tDreta, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(Vist(tDreta), QString());
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDTPV WHERE V_ESTADO='F'"), 2);
    // The new bill hands the focus back to the left; keypad minus on the right pages back to that
    // bill, End prints it.
    EXPECT_TRUE(Matriu(tEsquerra)->hasFocus());
    Tecla(tEsquerra, Qt::Key_Right);
    Tecla(tDreta, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(f->Costats[1].DDoc->text(), S("A-3"));
    Tecla(tDreta, Qt::Key_End);
    EXPECT_EQ(impresos, QList<int>{3});
    // Enter accepts: the window closes with result 1.
    Tecla(tDreta, Qt::Key_Enter);
    EXPECT_EQ(f->result(), 1);
    EXPECT_FALSE(f->isVisible());
    // Every unit is on exactly one posted invoice.
    EXPECT_EQ(Valor(S("SELECT SUM(L_CANTIDAD) FROM KDLIN WHERE L_CANAL='C3' AND L_CODIGO='A1'")).value<Money>(), Mn("3"));
    EXPECT_EQ(Valor(S("SELECT SUM(L_CANTIDAD) FROM KDLIN WHERE L_CANAL='C3' AND L_CODIGO='A2'")).value<Money>(), Mn("2"));
    EXPECT_EQ(Valor(S("SELECT SUM(L_CANTIDAD) FROM KDLIN WHERE L_CANAL='C3' AND L_CODIGO='A3'")).value<Money>(), Mn("1"));
}

// Enter and N (also the keypad's decimal point) press the focused side's accept and new-bill
// buttons: the left side has neither, so there they do nothing.
TEST_P(DividirFinestra, EnterAndNActOnTheFocusedSide)
{
    Obre();
    ASSERT_FALSE(HasFatalFailure());
    Tecla(tEsquerra, Qt::Key_Space);
    ASSERT_EQ(Vist(tDreta), S("A1x1"));
    struct Cas {
        tEsquerraDreta costat;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadors;
        const char* dreta;  // the right bill afterwards
        int guardades;      // billed documents stored
        bool oberta;        // the window still open
    };
    const Cas casos[] = {
        {tEsquerra, Qt::Key_N, Qt::NoModifier, "A1x1", 1, true},
        {tEsquerra, Qt::Key_Period, Qt::KeypadModifier, "A1x1", 1, true},
        {tEsquerra, Qt::Key_Return, Qt::NoModifier, "A1x1", 1, true},
        {tEsquerra, Qt::Key_Enter, Qt::KeypadModifier, "A1x1", 1, true},
        {tDreta, Qt::Key_N, Qt::NoModifier, "", 2, true},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.costat) << " " << c.tecla);
        Matriu(c.costat)->setFocus();
        Processa();
        ASSERT_TRUE(Matriu(c.costat)->hasFocus());
        Tecla(c.costat, c.tecla, c.modificadors);
        EXPECT_EQ(Vist(tDreta), S(c.dreta));
        EXPECT_EQ(N("SELECT COUNT(*) FROM KDTPV WHERE V_ESTADO='F'"), c.guardades);
        EXPECT_EQ(f->isVisible(), c.oberta);
    }
    // Enter on the right accepts.
    Matriu(tEsquerra)->setFocus();
    Tecla(tEsquerra, Qt::Key_Space);
    Matriu(tDreta)->setFocus();
    Processa();
    Tecla(tDreta, Qt::Key_Return);
    EXPECT_EQ(f->result(), 1);
    EXPECT_FALSE(f->isVisible());
}

TEST_P(DividirFinestra, ClosingWithoutAcceptingSavesBothSides)
{
    Obre();
    ASSERT_FALSE(HasFatalFailure());
    Tecla(tEsquerra, Qt::Key_Space);
    f->reject();
    Processa();
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDTPV WHERE V_MESA=5"), 2);
    EXPECT_EQ(Valor(S("SELECT SUM(L_CANTIDAD) FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_DOC=2")).value<Money>(), Mn("1"));
    EXPECT_EQ(Valor(S("SELECT SUM(L_CANTIDAD) FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_DOC=1")).value<Money>(), Mn("5"));
}

EMPRESA_PROVA_MOTORS(DividirFinestra);

}  // namespace
