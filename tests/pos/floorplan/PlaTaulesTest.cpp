// The stored floor plan on every engine: the reader's rules on odd rows, a save and reload that
// gives back the same pixels, a save that fails half-way leaving the stored plan as it was, and the
// states of the tables' open documents.
#include "EmpresaProva.h"
#include "VQ.Taules.Emmagatzematge.h"

#include <QRect>
#include <QRegularExpression>
#include <functional>

namespace {

// Fixture for the plan tests. Rows written with Fila reach KDMES without passing through GravaPla,
// so the reader can be given columns left out, values out of range and ids in any order.
class PlaTaules : public empresaprova::EmpresaProva {
protected:
    // A KDMES row from a list of column values.
    void Fila(const QVariantMap& parValors)
    {
        // Names and placeholders come from one pass over the same map, so they pair up by
        // position, and each value is then bound by its own name. Columns missing from the map are
        // left out of the INSERT, which is how a test gives the reader a row with values missing.
        QStringList cols, params;
        for (auto it = parValors.cbegin(); it != parValors.cend(); ++it) {
            cols << it.key();
            params << u':' + it.key();
        }
        Executa(QStringLiteral("INSERT INTO KDMES (%1) VALUES (%2)").arg(cols.join(u','), params.join(u',')), parValors);
    }
    // Zone rows and object rows are counted alike: two zones of five objects each make 2 + 10 =
    // 12.
    int Files() { return Valor(QStringLiteral("SELECT COUNT(*) FROM KDMES")).toInt(); }
    // The rows an open document and its lines point at: agent, customer, section and article 0.
    void MestresZero()
    {
        // The article names section 0, so the section goes in before it. Call this before
        // inserting any document.
        CreaVenedorZero();
        Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (0,'CONTADO')"));
        Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0)"));
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('0','',0)"));
    }
};

const tVQDadesDibuixMesa& Mesa(const tVQObjectePla& o)
{
    // The cast is unchecked: the caller must know from the plan it built that the object is a
    // table. The reference points into the object's shared data, so it is valid only while
    // something still holds that data.
    return static_cast<const tVQDadesDibuixMesa&>(*o.Dades);
}

QVariantMap Z(int id, int zona, QVariantMap mes = {})
{
    // The extra columns arrive by value and the three fixed ones are inserted last, so a fixed
    // column replaces an extra of the same name.
    mes.insert(QStringLiteral("M_ID"), id);
    mes.insert(QStringLiteral("M_TIPO_REG"), QStringLiteral("Z"));
    mes.insert(QStringLiteral("M_ZONA"), zona);
    return mes;
}

QVariantMap O(int id, const char* tipus, int zona, QVariantMap mes = {})
{
    // Same rule as in Z, with the row type left to the caller: the cases use M for tables, O for
    // ornaments, P for walls and floors, and Q as a type the reader has to pass over.
    mes.insert(QStringLiteral("M_ID"), id);
    mes.insert(QStringLiteral("M_TIPO_REG"), QString::fromLatin1(tipus));
    mes.insert(QStringLiteral("M_ZONA"), zona);
    return mes;
}

// One reader case: the rows to insert, in list order, and the checks on the plan read back. An
// ASSERT inside comprova leaves only that lambda, so the cases after it still run.
struct CasLector {
    const char* nom;
    QList<QVariantMap> files;
    std::function<void(const tVQPla&)> comprova;
};

}  // namespace

TEST_P(PlaTaules, TheReaderMendsOddRowsAsDocumented)
{
    const QString N = QStringLiteral("M_NOMBRE");
    const QList<CasLector> casos = {
        {"empty table: one default zone", {}, [](const tVQPla& p) {
             // Even without rows the plan has a zone, which is why the other cases can look at
             // p[0] without storing a zone row first.
             ASSERT_EQ(p.size(), 1);
             EXPECT_EQ(p[0].Zona->Nom, u"Principal");
             EXPECT_EQ(p[0].Zona->EscalaCadiraiPlats, 3);
             EXPECT_TRUE(p[0].Objectes.isEmpty());
         }},
        {"zones 0 and 2 give three zones", {Z(1, 0, {{N, QStringLiteral("Sala")}}), Z(2, 2, {{N, QStringLiteral("Terraza")}})},
         [](const tVQPla& p) {
             // Zones are placed by their number, not packed together: the missing zone 1 is filled
             // with a default one so that Terraza stays at index 2.
             ASSERT_EQ(p.size(), 3);
             EXPECT_EQ(p[0].Zona->Nom, u"Sala");
             EXPECT_EQ(p[1].Zona->Nom, u"Principal");
             EXPECT_EQ(p[2].Zona->Nom, u"Terraza");
         }},
        {"a table of a zone without row lands in a default zone", {Z(1, 0), O(2, "M", 1, {{QStringLiteral("M_NUMERO"), 4}})},
         [](const tVQPla& p) {
             ASSERT_EQ(p.size(), 2);
             ASSERT_EQ(p[1].Objectes.size(), 1);
             EXPECT_EQ(Mesa(p[1].Objectes[0]).NumTaula, 4);
             EXPECT_EQ(p[1].Zona->Nom, u"Principal");
         }},
        {"two rows for one zone: the lower id wins", {Z(7, 0, {{N, QStringLiteral("Segunda")}}), Z(3, 0, {{N, QStringLiteral("Primera")}})},
         [](const tVQPla& p) {
             // Id 7 is inserted before id 3, so taking the first row inserted would give Segunda
             // and fail here.
             ASSERT_EQ(p.size(), 1);
             EXPECT_EQ(p[0].Zona->Nom, u"Primera");
         }},
        {"chairs per side", {O(1, "M", 0, {{QStringLiteral("M_FORMA"), 4}, {QStringLiteral("M_PER_IZQ"), 1},
                                            {QStringLiteral("M_PER_DER"), 1}, {QStringLiteral("M_PER_INF"), 2},
                                            {QStringLiteral("M_PERSONAS"), 6}})},
         [](const tVQPla& p) {
             // The top side has no column of its own in this row: it is what remains of the total,
             // 6 - 1 - 1 - 2 = 2.
             const auto& m = Mesa(p[0].Objectes[0]);
             EXPECT_FALSE(m.TQCadiresPosicionamentAutomatic);
             EXPECT_EQ(m.TQCadiresTop(), 2);
             EXPECT_EQ(m.TQCadiresLeft, 1);
             EXPECT_EQ(m.TQCadiresRight, 1);
             EXPECT_EQ(m.TQCadiresBottom, 2);
         }},
        {"a round table keeps its angle, a square one drops it",
         {O(1, "M", 0, {{QStringLiteral("M_FORMA"), 2}, {QStringLiteral("M_PER_ANG"), 45}}),
          O(2, "M", 0, {{QStringLiteral("M_FORMA"), 1}, {QStringLiteral("M_PER_ANG"), 45}})},
         [](const tVQPla& p) {
             // Shape 2 is read as round and shape 1 as square with automatic chairs. Both rows
             // store 45 degrees, so the 0 of the second one can only come from the reader dropping
             // it.
             EXPECT_TRUE(Mesa(p[0].Objectes[0]).EsRodona);
             EXPECT_EQ(Mesa(p[0].Objectes[0]).TRAnglePrimeraCadira, 45);
             EXPECT_FALSE(Mesa(p[0].Objectes[1]).EsRodona);
             EXPECT_TRUE(Mesa(p[0].Objectes[1]).TQCadiresPosicionamentAutomatic);
             EXPECT_EQ(Mesa(p[0].Objectes[1]).TRAnglePrimeraCadira, 0);
         }},
        {"out-of-range pictures, kinds and colours are replaced",
         {O(1, "O", 0, {{QStringLiteral("M_DIBUJO"), 250}, {QStringLiteral("M_COLOR"), QStringLiteral("XYZ")}}),
          O(2, "P", 0, {{QStringLiteral("M_FORMA"), 7}, {QStringLiteral("M_DIBUJO"), 150}, {QStringLiteral("M_LAPIZ_CO"), QStringLiteral("zz")}}),
          O(3, "Q", 0)},
         [](const tVQPla& p) {
             // The row of type Q yields no object, hence two objects from three rows. Picture 250
             // becomes 101 for the ornament and 150 becomes 201 for the wall, each kind having its
             // own fallback, and colour texts that are not hexadecimal give white for the fill and
             // black for the frame.
             ASSERT_EQ(p[0].Objectes.size(), 2);
             const auto& o = static_cast<const tVQDadesDibuixOrnamento&>(*p[0].Objectes[0].Dades);
             EXPECT_EQ(o.Dibujo, 101);
             EXPECT_EQ(o.ColorFijo, clVQBlanc);
             const auto& w = static_cast<const tVQDadesDibuixParedSuelo&>(*p[0].Objectes[1].Dades);
             EXPECT_EQ(w.Forma, 1);
             EXPECT_EQ(w.Dibujo, 201);
             EXPECT_EQ(w.ColorMarco, clVQNegre);
         }},
        {"zone scales are kept within 1 to 5; plates by M_PER_IZQ",
         {Z(1, 0, {{QStringLiteral("M_PERSONAS"), 0}}), Z(2, 1), Z(3, 2, {{QStringLiteral("M_PERSONAS"), 9}, {QStringLiteral("M_PER_IZQ"), 1}}),
          Z(4, 3, {{QStringLiteral("M_COLOR"), QStringLiteral("000000FF")}, {QStringLiteral("M_DIBUJO"), 350}})},
         [](const tVQPla& p) {
             // A stored scale of 0 rises to 1 and 9 falls to 5. A zone row without a scale also
             // gives 1, unlike the default zone of an empty table, which has 3. Plates are shown
             // unless M_PER_IZQ is set, so the value 1 hides them.
             ASSERT_EQ(p.size(), 4);
             EXPECT_EQ(p[0].Zona->EscalaCadiraiPlats, 1);
             EXPECT_EQ(p[1].Zona->EscalaCadiraiPlats, 1);
             EXPECT_EQ(p[2].Zona->EscalaCadiraiPlats, 5);
             EXPECT_TRUE(p[0].Zona->MostrarPlats);
             EXPECT_FALSE(p[2].Zona->MostrarPlats);
             EXPECT_EQ(p[3].Zona->ColorFijo, TColor(0xFF));
             EXPECT_EQ(p[3].Zona->Dibujo, 200);
         }},
    };
    for (const CasLector& c : casos) {
        SCOPED_TRACE(c.nom);
        // All the cases share one table, and rows left by the previous case would appear in the
        // next plan.
        Executa(QStringLiteral("DELETE FROM KDMES"));
        for (const QVariantMap& f : c.files)
            Fila(f);
        c.comprova(CarregaPla(Empresa()));
    }
}

namespace {

// A plan of two zones placed in pixels of a map panel of that size.
tVQPla PlaEnPixels(const tVQEscalaPla& e, QList<QRect>& parRectangles)
{
    // Builds three tables, a wall and an ornament per zone, and appends each pixel rectangle in
    // the order its object is added. The list is not cleared here, so the caller must pass an
    // empty one for its indexes to match the objects.
    tVQPla pla;
    pla << ZonaPerDefecte() << ZonaPerDefecte();
    pla[0].Zona->Nom = QStringLiteral("Comedor");
    pla[1].Zona->Nom = QStringLiteral("Terraza");
    pla[1].Zona->EscalaCadiraiPlats = 2;
    pla[1].Zona->MostrarPlats = false;
    pla[1].Zona->ColorFijo = 0x00C0FFEE;
    pla[1].Zona->ObligaTarifa = tVQOT_Tarifa2;
    pla[1].Zona->ObligaSisFact = tVQOSF_Ticket;
    int n = 0;
    for (int z = 0; z < 2; ++z) {
        for (int i = 0; i < 5; ++i) {
            // The uneven steps spread positions and sizes over many remainders of the conversion.
            // For z = 1 and i = 2 the rectangle is at (282, 154) and measures 99 x 92; the last
            // one ends near (645, 384), inside the smaller panel.
            const QRect r(13 + i * 131 + z * 7, 17 + i * 67 + z * 3, 97 + i, 88 + 2 * i);
            parRectangles << r;
            tVQObjectePla o;
            if (i < 3) {
                auto m = std::make_shared<tVQDadesDibuixMesa>();
                // The counter runs on across the zones: the first has tables 1 to 3 and the second
                // 4 to 6.
                m->NumTaula = ++n;
                m->EsRodona = i == 1;
                // Only the round table gets an angle, because the reader sets the angle of a
                // square one to 0 and it would not survive the reload.
                m->TRAnglePrimeraCadira = i == 1 ? 30 : 0;
                m->TotalCadires = 4 + i;
                m->ObligaTarifa = tVQOT_Tarifa3;
                o.Dades = m;
            } else if (i == 3) {
                auto w = std::make_shared<tVQDadesDibuixParedSuelo>();
                w->Forma = 3;
                w->AnchoMarco9999 = 20;
                w->ColorMarco = 0x00123456;
                o.Dades = w;
            } else {
                auto w = std::make_shared<tVQDadesDibuixOrnamento>();
                w->Dibujo = 103;
                o.Dades = w;
            }
            // Positions and sizes are stored in units of the panel, not in pixels. Reading them
            // back with the same scale must give the starting pixel exactly.
            o.X = e.EscalaXa9999(r.x());
            o.Y = e.EscalaYa9999(r.y());
            o.W = e.EscalaXa9999(r.width());
            o.H = e.EscalaYa9999(r.height());
            pla[z].Objectes << o;
        }
    }
    return pla;
}

}  // namespace

TEST_P(PlaTaules, SavedPlansReloadAtTheSamePixelsInANormalAndAMaximisedWindow)
{
    // The designer's own size and a maximised window on a 1366 x 768 monitor.
    for (const tVQEscalaPla& e : {tVQEscalaPla(982, 533), tVQEscalaPla(1366, 705)}) {
        SCOPED_TRACE(e.W);
        QList<QRect> rectangles;
        // The second pass saves over the plan of the first, so the checks below also show that a
        // save replaces the rows already there.
        const tVQPla pla = PlaEnPixels(e, rectangles);
        QString error;
        ASSERT_TRUE(GravaPla(Empresa(), pla, &error)) << error.toStdString();
        const tVQPla llegit = CarregaPla(Empresa());
        ASSERT_EQ(llegit.size(), 2);
        EXPECT_EQ(llegit[1].Zona->Nom, u"Terraza");
        EXPECT_EQ(llegit[1].Zona->ColorFijo, TColor(0x00C0FFEE));
        EXPECT_EQ(llegit[1].Zona->ObligaTarifa, tVQOT_Tarifa2);
        EXPECT_EQ(llegit[1].Zona->ObligaSisFact, tVQOSF_Ticket);
        EXPECT_FALSE(llegit[1].Zona->MostrarPlats);
        int k = 0;
        for (int z = 0; z < 2; ++z) {
            ASSERT_EQ(llegit[z].Objectes.size(), 5);
            for (const tVQObjectePla& o : llegit[z].Objectes) {
                // The index k runs over both zones, so this comparison also requires the reader to
                // return the objects in the order they were saved.
                const QRect r(e.Escala9999aX(o.X), e.Escala9999aY(o.Y), e.Escala9999aX(o.W), e.Escala9999aY(o.H));
                EXPECT_EQ(r, rectangles[k]) << "object " << k;
                ++k;
            }
        }
        EXPECT_TRUE(Mesa(llegit[0].Objectes[1]).EsRodona);
        EXPECT_EQ(Mesa(llegit[0].Objectes[1]).TRAnglePrimeraCadira, 30);
        EXPECT_EQ(Mesa(llegit[1].Objectes[2]).NumTaula, 6);
        EXPECT_EQ(Mesa(llegit[1].Objectes[2]).ObligaTarifa, tVQOT_Tarifa3);
        const auto& w = static_cast<const tVQDadesDibuixParedSuelo&>(*llegit[0].Objectes[3].Dades);
        EXPECT_EQ(w.Forma, 3);
        EXPECT_EQ(w.ColorMarco, TColor(0x00123456));
        EXPECT_EQ(static_cast<const tVQDadesDibuixOrnamento&>(*llegit[0].Objectes[4].Dades).Dibujo, 103);
        // Row ids are the save's sequence.
        EXPECT_EQ(Valor(QStringLiteral("SELECT MAX(M_ID) FROM KDMES")).toInt(), 12);
    }
}

TEST_P(PlaTaules, ASaveThatFailsHalfWayLeavesTheStoredPlanAsItWas)
{
    QList<QRect> rectangles;
    const tVQEscalaPla e(982, 533);
    const tVQPla pla = PlaEnPixels(e, rectangles);
    ASSERT_TRUE(GravaPla(Empresa(), pla));
    ASSERT_EQ(Files(), 12);
    // The replacement differs from the stored plan in zone count, zone name and number of rows (6
    // against 12), so a partly applied save would show in the checks below.
    tVQPla altre;
    altre << ZonaPerDefecte();
    altre[0].Objectes = pla[0].Objectes;
    QString error;
    // The failure comes after the delete and two rows were written; then after four.
    EXPECT_FALSE(GravaPla(Empresa(), altre, &error, [](int fila) { return fila < 3; }));
    EXPECT_FALSE(error.isEmpty());
    // The callback gets the row number, counted from 1, and returning false makes the save fail.
    // This one refuses row 5 alone, which exists because the plan has one zone and five objects.
    EXPECT_FALSE(GravaPla(Empresa(), altre, &error, [](int fila) { return fila != 5; }));
    EXPECT_EQ(Files(), 12);
    const tVQPla llegit = CarregaPla(Empresa());
    ASSERT_EQ(llegit.size(), 2);
    EXPECT_EQ(llegit[0].Zona->Nom, u"Comedor");
    EXPECT_EQ(llegit[1].Objectes.size(), 5);
    // After the failed saves the connection saves again.
    ASSERT_TRUE(GravaPla(Empresa(), altre));
    // One zone and five objects: the twelve earlier rows are gone.
    EXPECT_EQ(Files(), 6);
}

TEST_P(PlaTaules, ATablesStatesAreTheUnionOfItsDocuments)
{
    MestresZero();
    // Both %1 markers take the same value, so each table's row id equals its table number.
    for (int t : {1, 2, 3, 4, 5})
        Executa(QStringLiteral("INSERT INTO KDMES (M_ID,M_TIPO_REG,M_ZONA,M_NUMERO) VALUES (%1,'M',0,%1)").arg(t));
    // Adds one open document to a table and, when linia is true, a single line. The total is
    // passed as text and written unquoted, so the engine reads it as a number with a decimal
    // point.
    const auto doc = [this](int cap, int mesa, const char* estat, const char* nom, const char* total, int numDoc,
                            const char* tipDoc, bool linia) {
        Executa(QStringLiteral("INSERT INTO KDTPV (V_NUM_CAP,V_MESA,V_ESTADO,V_NOMBRE,V_TOTAL,V_NUM_DOC,V_TIP_DOC) "
                               "VALUES (%1,%2,'%3','%4',%5,%6,%7)")
                    .arg(cap)
                    .arg(mesa)
                    .arg(QString::fromLatin1(estat), QString::fromLatin1(nom), QString::fromLatin1(total))
                    .arg(numDoc)
                    .arg(tipDoc ? QStringLiteral("'%1'").arg(QString::fromLatin1(tipDoc)) : QStringLiteral("NULL")));
        if (linia)
            Executa(QStringLiteral("INSERT INTO KDTPL (V_NUM_CAP,V_LINEA,V_SECCION) VALUES (%1,1,0)").arg(cap));
    };
    // Table 2: billed first, then an open document with lines and a name.
    doc(10, 2, "F", "", "12.5", 0, "T", true);
    doc(11, 2, " ", "GARCIA", "7.25", 0, "T", true);
    // Table 3: paid, and an empty document without lines (reserved).
    doc(12, 3, "C", "", "3", 0, "T", true);
    // Same blank state as document 11, but without a line: the lines decide between occupied and
    // reserved, even though this document has a total.
    doc(13, 3, " ", "", "4", 0, "T", false);
    // Table 4: reserved; a posted document whose type is "+" adds nothing.
    doc(14, 4, "R", "LOPEZ", "5", 0, "T", false);
    doc(15, 4, "F", "", "100", 7, "+", true);
    // Table 5: a state letter the program does not write, with lines: occupied.
    doc(16, 5, "X", "", "1", 0, "T", true);

    bool varies = false;
    EXPECT_EQ(DonaEstatsDocumentsTaula(Empresa(), 3, varies), (tConjuntEstatsTaula{etCobrat, etReserva}));
    EXPECT_TRUE(varies);
    // The flag still holds true from the call before, so reading false here shows that the
    // function also clears it. Table 1 has no documents and counts as free.
    EXPECT_EQ(DonaEstatsDocumentsTaula(Empresa(), 1, varies), (tConjuntEstatsTaula{etLliure}));
    EXPECT_FALSE(varies);

    const QMap<int, tVQEstatTaula> noms = CarregaEstatTaules(Empresa(), false);
    ASSERT_EQ(noms.size(), 5);
    EXPECT_EQ(noms[1].Estats, (tConjuntEstatsTaula{etLliure}));
    EXPECT_EQ(noms[1].Info, u"1");
    EXPECT_FALSE(noms[1].Dividida);
    EXPECT_EQ(noms[2].Estats, (tConjuntEstatsTaula{etOcupat, etFacturat}));
    EXPECT_TRUE(noms[2].Dividida);
    // The name comes from the second document, since the first has none, and follows the table
    // number after a carriage return.
    EXPECT_EQ(noms[2].Info, QStringLiteral("2\rGARCIA"));
    EXPECT_EQ(noms[3].Estats, (tConjuntEstatsTaula{etReserva, etCobrat}));
    EXPECT_EQ(noms[4].Estats, (tConjuntEstatsTaula{etReserva, etFacturat}));
    EXPECT_EQ(noms[4].Info, QStringLiteral("4\rLOPEZ"));
    EXPECT_EQ(noms[5].Estats, (tConjuntEstatsTaula{etOcupat}));

    const QMap<int, tVQEstatTaula> imports = CarregaEstatTaules(Empresa(), true);
    EXPECT_EQ(imports[1].Info, u"1");
    EXPECT_TRUE(imports[2].Info.endsWith(QStringLiteral(" €")));
    // Separators can change with the locale, so only the digits are compared: 12.5 + 7.25 = 19.75
    // gives 1975. The table number is not part of this text, or the result would start with 2.
    const auto digits = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("[^0-9]"))); };
    EXPECT_EQ(digits(imports[2].Info), u"1975") << imports[2].Info.toStdString();
    // Only the 5 of the reservation is counted, shown with two decimals; the 100 of the posted
    // document stays out of the amount.
    EXPECT_EQ(digits(imports[4].Info), u"500") << imports[4].Info.toStdString();

    // One table alone, its number bound as a number.
    const QMap<int, tVQEstatTaula> una = CarregaEstatTaules(Empresa(), false, 3);
    ASSERT_EQ(una.size(), 1);
    EXPECT_TRUE(una.contains(3));
}

// TEST_P bodies run only for the parameters the suite is instantiated with, so this line is what
// makes the tests above run.
EMPRESA_PROVA_MOTORS(PlaTaules);
