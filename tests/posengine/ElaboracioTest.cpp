// Kitchen tickets: the difference between the lines stored at the previous park and the lines on
// screen, per kitchen printer, and the options of each printer's ticket.
#include "VQ.Operacions.TPC.Elaboracio.h"
#include "VendaTPVProva.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"

#include <QRegularExpression>

namespace {

// One document line, used for the stored side as well as for the screen. An empty Codi with an
// empty description is a course separator; an empty Codi with text is an observation. Both carry
// quantity 0 and section 0.
struct Linia {
    const char* Codi;
    const char* Descripcio;
    int Quantitat;
    int Seccio;
};

// Section 100 is kitchen area 1, 200 area 2, 300 area 3, 500 area 5, 600 area 0.
struct CasCuina {
    const char* Nom;
    QList<Linia> Guardades;
    QList<Linia> Pantalla;
    // TaulaAbans is in the header while the elaborations are calculated and TaulaAra is written
    // before printing, so two different numbers stand for a move to another table.
    int TaulaAbans, TaulaAra;
    // Expected entries in the format and order of Llegible; an empty list means that the printer
    // gets no ticket.
    QStringList Impressora1, Impressora2, Impressora3;
};

class Elaboracio : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        // A fatal failure or a skip in the base SetUp returns only from that call, so it has to be
        // tested here before the database is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (500,'S500',5)");
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (600,'S600',0)");
        UsuariCuina(QStringLiteral("COCINA1"), QStringLiteral("COCINA2"), QStringLiteral("COCINA3"));
        NouModel();
    }
    // A failing ASSERT leaves only this helper: the test is marked as failed but the caller goes
    // on.
    void UsuariCuina(const QString& p1, const QString& p2, const QString& p3)
    {
        ASSERT_TRUE(context.ConnexioComu().ExecSQL(
            QStringLiteral("UPDATE USUARIOS SET U_I_ELA1=:a, U_I_ELA2=:b, U_I_ELA3=:c WHERE U_CODIGO='X'"),
            {{QStringLiteral("a"), p1}, {QStringLiteral("b"), p2}, {QStringLiteral("c"), p3}}));
        // The UPDATE changes only the row; the context has to read user X again for the new
        // printer names to count.
        ASSERT_TRUE(context.fOmpleValorsTaulaUSU(QStringLiteral("X")));
    }
    void Carrega(const CasCuina& c)
    {
        // The same model serves several cases, so the stored lines of the previous one have to go
        // first.
        fDades->DocumentAparcat.Linies.clear();
        for (const Linia& l : c.Guardades) {
            tVQTPC_B_DadesTPL t;
            t.V_CODIGO = QString::fromUtf8(l.Codi);
            t.V_DESCRIP = QString::fromUtf8(l.Descripcio);
            t.V_CANTIDAD = Money::fromInteger(l.Quantitat);
            t.V_SECCION = l.Seccio;
            fDades->DocumentAparcat.Linies.append(t);
        }
        fReixa->SetRowCount(0);
        // One row more than there are lines: an empty screen still has one blank row, and two
        // lines take three.
        fReixa->SetRowCount(int(c.Pantalla.size()) + 1);
        for (int f = 0; f < c.Pantalla.size(); ++f) {
            const Linia& l = c.Pantalla.at(f);
            fReixa->fSetCells(fDades->kColTPVCodi, f, QString::fromUtf8(l.Codi));
            fReixa->fSetCells(fDades->kColTPVDescripcio, f, QString::fromUtf8(l.Descripcio));
            // The grid is filled with text, so the quantity goes in as formatted money; a
            // separator gets the text of zero, not a blank cell.
            fReixa->fSetCells(fDades->kColTPVQuantitat, f, MonedaAText(Money::fromInteger(l.Quantitat)));
            fReixa->fSetCells(fDades->kColTPVSeccio, f, QString::number(l.Seccio));
        }
        fDades->DocumentAparcat.Capcalera.V_MESA = c.TaulaAbans;
    }
    // A printer's lines text, readable: "course code description [/ attached ...] quantity" per entry.
    static QStringList Llegible(const QString& parText)
    {
        QStringList r;
        // Character 2 parts the entries and, inside an entry, character 1 parts the key from the
        // quantity. Empty parts are skipped, so an empty text gives an empty list and not one
        // blank entry.
        for (const QString& entrada : parText.split(QChar(2), Qt::SkipEmptyParts)) {
            const QStringList parts = entrada.split(QChar(1));
            const QString clau = parts.value(0);
            QString t = QString::number(tDadesComparacio::fDonaPrimersSegons(clau)) + u' ' +
                        tDadesComparacio::fDonaCodi(clau).trimmed() + u' ' + tDadesComparacio::fDonaDescripcio(clau).trimmed();
            const QString comentaris = tDadesComparacio::fDonaComentaris(clau);
            // Attached texts sit in the key in blocks of 30 characters: 60 characters give two
            // texts, each trimmed and put after its own slash.
            for (int p = 0; p < comentaris.size(); p += 30)
                t += QStringLiteral(" / ") + comentaris.mid(p, 30).trimmed();
            r << t + u' ' + MonedaAText(TextAMonedaAmbPunt(parts.value(1)));
        }
        return r;
    }
};

TEST_P(Elaboracio, DifferenceByKitchenPrinter)
{
    // Entries are matched by course, code, description and attached texts together. When only the
    // quantity changes, 3 to 1 gives the single entry -2; when the course or an observation
    // changes, the new entry comes with 1 and the old one with -1. In the menu case the head goes
    // to printers 1 and 3 with quantity 2, each time with that printer's component attached, while
    // *VINO, 1 against the menu's 2, is an entry of its own on printer 2.
    const QList<CasCuina> casos = {
        {"one more unit", {{"A1", "ENTRECOT", 1, 100}}, {{"A1", "ENTRECOT", 2, 100}}, 5, 5, {"1 A1 ENTRECOT 1"}, {}, {}},
        {"three down to one", {{"A1", "ENTRECOT", 3, 100}}, {{"A1", "ENTRECOT", 1, 100}}, 5, 5, {"1 A1 ENTRECOT -2"}, {}, {}},
        {"line removed", {{"A1", "ENTRECOT", 3, 100}}, {}, 5, 5, {"1 A1 ENTRECOT -3"}, {}, {}},
        {"two equal lines are one entry", {}, {{"A1", "ENTRECOT", 1, 100}, {"A1", "ENTRECOT", 2, 100}}, 5, 5,
         {"1 A1 ENTRECOT 3"}, {}, {}},
        {"moved below the course separator", {{"A1", "ENTRECOT", 1, 100}, {"", "", 0, 0}},
         {{"", "", 0, 0}, {"A1", "ENTRECOT", 1, 100}}, 5, 5, {"2 A1 ENTRECOT 1", "1 A1 ENTRECOT -1"}, {}, {}},
        {"observation added", {{"A1", "ENTRECOT", 1, 100}}, {{"A1", "ENTRECOT", 1, 100}, {"", "POCO HECHO", 0, 0}}, 5, 5,
         {"1 A1 ENTRECOT / POCO HECHO 1", "1 A1 ENTRECOT -1"}, {}, {}},
        {"supplement under its article", {}, {{"A1", "ENTRECOT", 1, 100}, {"SUP", "+EXTRA QUESO", 1, 100}}, 5, 5,
         {"1 A1 ENTRECOT / +EXTRA QUESO 1"}, {}, {}},
        {"area 5 goes to printers 1 and 3", {}, {{"B5", "PAELLA", 2, 500}}, 5, 5, {"1 B5 PAELLA 2"}, {}, {"1 B5 PAELLA 2"}},
        {"menu head of no area split by its components' areas",
         {},
         {{"MENU", "MENU DEL DIA", 2, 600}, {"C1", "*ENSALADA", 2, 100}, {"C3", "*FLAN", 2, 300}, {"C2", "*VINO", 1, 200}},
         5,
         5,
         {"1 MENU MENU DEL DIA / *ENSALADA 2"},
         {"1 C2 *VINO 1"},
         {"1 MENU MENU DEL DIA / *FLAN 2"}},
        {"moved to another table: the whole content, removals not printed",
         {{"A1", "ENTRECOT", 1, 100}, {"A2", "VINO", 1, 200}},
         {{"A1", "ENTRECOT", 1, 100}},
         5,
         7,
         {"1 A1 ENTRECOT 1"},
         {},
         {}},
        {"emptied document", {{"A1", "ENTRECOT", 2, 100}, {"A2", "VINO", 1, 200}}, {}, 5, 5, {"1 A1 ENTRECOT -2"},
         {"1 A2 VINO -1"}, {}},
        {"observations without a kitchen article are dropped", {},
         {{"", "SIN SAL", 0, 0}, {"X0", "PAN", 1, 600}, {"", "FRIO", 0, 0}}, 5, 5, {}, {}, {}},
    };
    for (const CasCuina& c : casos) {
        SCOPED_TRACE(c.Nom);
        Carrega(c);
        tVQElaboracio e;
        e.CalculaElaboracions(*fDades);
        // Has to stay between the calculation, which works with the old table, and the printing,
        // which finds the new one; that difference is how a move is noticed.
        fDades->DocumentAparcat.Capcalera.V_MESA = c.TaulaAra;  // the park writes the table afterwards
        QList<tZ72Opcions> impresos;
        // The hook stands in for the real printing: it keeps a copy of the options and returns
        // true for a printed ticket.
        tVQElaboracio::OnImprimirElaboracio = [&impresos](tZ72Opcions& o) {
            impresos << o;
            return true;
        };
        EXPECT_TRUE(e.ImprimeixResultatCalculsElaboracions(*fDades).isEmpty());
        // The hook is static and holds a reference to impresos, which dies with this pass of the
        // loop, so it must be cleared before then.
        tVQElaboracio::OnImprimirElaboracio = nullptr;
        const QList<QStringList> esperat = {c.Impressora1, c.Impressora2, c.Impressora3};
        int tickets = 0;
        for (int p = 1; p <= 3; ++p) {
            // Joined into one text, so a wrong order, a missing entry and an extra one all fail
            // the same comparison.
            EXPECT_EQ(Llegible(e.TextLiniesImpressora(p)).join(u'|').toStdString(), esperat.at(p - 1).join(u'|').toStdString())
                << "printer " << p;
            tickets += esperat.at(p - 1).isEmpty() ? 0 : 1;
        }
        // One ticket per printer with something for it, in printer order.
        ASSERT_EQ(impresos.size(), tickets);
        // The ticket names the old table, and the new one only after a move: 5 to 7 gives 5 and 7,
        // while 5 to 5 gives 5 and 0.
        for (const tZ72Opcions& o : impresos) {
            const int mesa = o.fBuscaValorOpcio(QStringLiteral("NumeroMesa")).toInt();
            const int canvi = o.fBuscaValorOpcio(QStringLiteral("NumeroMesaCambio")).toInt();
            EXPECT_EQ(mesa, c.TaulaAbans);
            EXPECT_EQ(canvi, c.TaulaAbans == c.TaulaAra ? 0 : c.TaulaAra);
        }
    }
}

TEST_P(Elaboracio, TicketOptionsNameTheWaiterAndNothingRunsWithoutKitchenPrinters)
{
    CasCuina c{"", {}, {{"A1", "ENTRECOT", 1, 100}}, 9, 9, {}, {}, {}};
    // Waiter 3 has a name in the test data; for 77 the number is still passed on, with an empty
    // name.
    for (int cambrer : {3, 77}) {
        Carrega(c);
        fDades->DocumentAparcat.Capcalera.V_VEN_CAM = cambrer;
        fDades->DocumentAparcat.Capcalera.V_NUM_CAP = 41;
        fDades->DocumentAparcat.Capcalera.V_PERSONAS = 4;
        tVQElaboracio e;
        e.CalculaElaboracions(*fDades);
        // Needed here because the options are read directly, without
        // ImprimeixResultatCalculsElaboracions, which the other calls use right after
        // CalculaElaboracions.
        e.CalculaDiferencies();
        const tZ72Opcions o = e.OpcionsImpressora(1, *fDades);
        EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("NumeroElaboracion")).toInt(), 1);
        EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("NumeroAparcado")).toInt(), 41);
        EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("NumeroCamarero")).toInt(), cambrer);
        EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("NombreCamarero")).toString(), cambrer == 3 ? QStringLiteral("PEPE") : QString());
        EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("NumeroPersonas")).toInt(), 4);
        EXPECT_EQ(e.OpcionsImpressora(2, *fDades).Count(), 0);  // nothing for printer 2: no ticket
    }
    // A printer whose ticket cannot be printed is answered by its name.
    tVQElaboracio::OnImprimirElaboracio = [](tZ72Opcions&) { return false; };
    Carrega(c);
    tVQElaboracio e;
    e.CalculaElaboracions(*fDades);
    EXPECT_EQ(e.ImprimeixResultatCalculsElaboracions(*fDades), QStringList{QStringLiteral("COCINA1")});
    // No kitchen printer for the user, or the retail product: nothing is computed nor printed.
    UsuariCuina(QString(), QString(), QString());
    // An empty result also comes back when printing succeeds, so only this counter shows that
    // nothing was printed.
    int crides = 0;
    tVQElaboracio::OnImprimirElaboracio = [&crides](tZ72Opcions&) { return ++crides, true; };
    EXPECT_TRUE(tVQElaboracio::ProcessaElaboracions(*fDades).isEmpty());
    UsuariCuina(QStringLiteral("COCINA1"), QString(), QString());
    glob->SetPrograma2B(QStringLiteral("PW"));
    EXPECT_TRUE(tVQElaboracio::ProcessaElaboracions(*fDades).isEmpty());
    EXPECT_EQ(crides, 0);
    glob->SetPrograma2B(QStringLiteral("VQ"));
    // With a printer and the first product back in place the same call prints once, which proves
    // that the zero above came from the settings and not from a hook that is not reached.
    EXPECT_TRUE(tVQElaboracio::ProcessaElaboracions(*fDades).isEmpty());
    EXPECT_EQ(crides, 1);
    tVQElaboracio::OnImprimirElaboracio = nullptr;
}

// TEST_P bodies run only for the parameters of an instantiation, so the tests above depend on this
// line.
EMPRESA_PROVA_MOTORS(Elaboracio);

}  // namespace
