// The report designer's rules without a window: units, property rows and help numbers, applying
// values, value lists, the structure's add and delete rules, the expression check, the item
// clipboard text (hostile payloads included) and document export and import.
#include "Llistats.Generador.Estructura.h"
#include "Llistats.Generador.Intercanvi.h"
#include "Llistats.Generador.Propietats.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Passed wherever the code under test wants the text of a number. The number comes back as digits,
// so an expected title such as "4180: Título" does not depend on the wording or language of the
// program's texts.
QString Num(int n) { return QString::number(n); }

// A report with a page header, a detail band and a page footer, two formulas, a label and a line.
struct InformeProva {
    // Owns the tree. The pointers below are plain references to objects created inside it, so
    // after a test deletes a node through the structure functions, the matching pointer must not
    // be read again.
    tLLDocument doc;
    tLLInforme* inf = nullptr;
    tLLBanda *capcalera = nullptr, *detall = nullptr, *peu = nullptr;
    tLLFormula *f1 = nullptr, *f2 = nullptr;
    tLLEtiqueta* etiqueta = nullptr;
    tLLLinea* linia = nullptr;
    InformeProva() {
        inf = doc.Crea<tLLInforme>();
        inf->Papel.MargenIzquierdoCm = 1.5;
        // A new report already comes with a band at position 0, and that one is turned into the
        // detail band. The header and footer are added to it, which gives three bands in all. The
        // counts in the delete tests rest on this: 2 after removing the header, 4 with a
        // letterhead band added.
        detall = inf->Bandas->fGetBanda(0);
        detall->TipoBanda = tLLTB_Detalle;
        capcalera = inf->AfegeixBanda(tLLTB_CabeceraPagina);
        peu = inf->AfegeixBanda(tLLTB_PiePagina);
        f1 = detall->Crea<tLLFormula>();
        f1->Formula = QStringLiteral("1+1");
        f1->TopCm = 0.5;
        f2 = detall->Crea<tLLFormula>();
        f2->Formula = QStringLiteral("'a'");
        f2->TopCm = 1.0;
        etiqueta = capcalera->Crea<tLLEtiqueta>();
        etiqueta->Textos = QStringList{QStringLiteral("Título")};
        linia = capcalera->Crea<tLLLinea>();
        linia->WidthCm = 5;
        linia->HeightCm = 0.3;
    }
    // Only the shown report is filled in, which is where the left margin of 1.5 is taken from. The
    // callbacks stay unset, and a test that counts notifications sets them on its own copy.
    tLLContextAplica Context() {
        tLLContextAplica c;
        c.InformeMostrat = inf;
        return c;
    }
};

// Collects the property names in row order. Rows without a name are skipped, so the expected lists
// hold properties only, and a leading title row has to be checked separately by its type.
QStringList Noms(const std::vector<tLLFilaPropietat>& files) {
    QStringList r;
    for (const auto& f : files)
        if (!f.Nom.isEmpty()) r << f.Nom;
    return r;
}

TEST(DesignerUnits, CentimetresPixelsAndRulerAtZoom100And78) {
    struct Cas {
        double cm;
        double zoom;
        int pixels;
    } casos[] = {{1, 100, 38}, {1, 78, 29}, {0, 78, 0}, {2, 300, 227}, {29.7, 10, 112}};
    // At 96 dots per inch one centimetre is 96 / 2.54 = 37.795 pixels. That rounds to 38 at zoom
    // 100 and, multiplied by 0.78, gives 29.48 and so 29 at zoom 78. The zoom is applied before
    // rounding: 2 cm at 300 give 226.77 and so 227, not 2 * 38 * 3 = 228.
    for (const auto& c : casos) EXPECT_EQ(CmAPixelsDisseny(c.cm, 96, c.zoom), c.pixels) << c.cm << " cm at " << c.zoom;
    // Positions are stored to the thousandth: a 10-pixel drag of an item at x 29 stores 1.323.
    EXPECT_DOUBLE_EQ(PixelsACmDisseny(39, 96, 78), 1.323);
    EXPECT_DOUBLE_EQ(PixelsACmDisseny(1, 96, 100), 0.026);
    EXPECT_DOUBLE_EQ(PixelsACmDisseny(0, 96, 100), 0.0);
    // The ruler: one centimetre is 38 pixels at 100 and 29 at 78; never past 50 centimetres.
    EXPECT_EQ(PixelReglaDecimesMm(100, 100), 38);
    // Ruler positions are in tenths of a millimetre, so 100 is one centimetre and the limit of
    // 5000 is 50 centimetres. Below the limit the extent follows the pixels: 378 / 37.795 is 10
    // centimetres, which is 1000.
    EXPECT_EQ(PixelReglaDecimesMm(100, 78), 29);
    EXPECT_EQ(ExtensioRegla(100000, 100, false), 5000);
    EXPECT_EQ(ExtensioRegla(100000, 10, true), 5000);
    EXPECT_EQ(ExtensioRegla(378, 100, false), 1000);
}

TEST(DesignerProperties, RowsByKindSingleAndMixedSelection) {
    InformeProva p;
    // One selection with the property names it must show. The order counts, because the lists are
    // compared whole. titol tells whether the first row must be a title, as happens for the label
    // and line selected together.
    struct Cas {
        const char* nom;
        QList<tLLComponent*> objs;
        tLLEditantMembrete mode;
        QStringList esperades;  // in order
        bool titol;
    };
    tLLBanda* membrete = p.inf->AfegeixBanda(tLLTB_MembretePagina);
    const QStringList posicio{"LeftCm", "TopCm", "WidthCm", "HeightCm"};
    Cas casos[] = {
        {"nothing", {}, tLLem_No, {}, false},
        {"background", {p.inf->Fondo}, tLLem_No, {}, false},
        {"label and line", {p.etiqueta, p.linia}, tLLem_No, QStringList{"FormulaCondicionImpresion"} + posicio, true},
        {"letterhead band", {membrete}, tLLem_No, {"FormulaCondicionImpresion"}, false},
        {"document", {&p.doc}, tLLem_No, {"Copias"}, false},
        {"detail band", {p.detall}, tLLem_No,
         {"FormulaCondicionImpresion", "FormulaNumeroReImpresiones", "WidthCm", "HeightCm", "SaltarPagDespuesImprimir",
          "NumeroEtiquetasLinea", "EtiquetasOrdenImpresionVertical"}, false},
        {"detail band editing letterheads", {p.detall}, tLLem_MembreteLlistats, {"FormulaCondicionImpresion", "HeightCm", "NumeroEtiquetasLinea"}, false},
    };
    for (const Cas& c : casos) {
        // The second argument is the current object of the selection. The loop takes the last
        // selected one, and null when nothing is selected.
        const auto files = FilesPropietats(c.objs, c.objs.isEmpty() ? nullptr : c.objs.last(), c.mode);
        EXPECT_EQ(Noms(files), c.esperades) << c.nom;
        // The emptiness test has to come first: front() on an empty vector is undefined, and the
        // "nothing" and "background" cases produce no named rows.
        EXPECT_EQ(!files.empty() && files.front().Tipus == tLLTipusFila::Titol, c.titol) << c.nom;
    }
    // A formula: the formula block first with the builder letter, the report's own rows only for a report.
    const auto f = FilesPropietats({p.f1}, p.f1, tLLem_No);
    ASSERT_FALSE(f.empty());
    const auto formula = std::find_if(f.begin(), f.end(), [](const auto& r) { return r.Nom == QLatin1String("Formula"); });
    // A fatal assertion, because the lines that follow dereference the iterator. The same guard
    // precedes each later use of a found row.
    ASSERT_NE(formula, f.end());
    EXPECT_EQ(formula->Lletra, QChar(u'?'));
    EXPECT_EQ(formula->Ajuda, 24358);
    EXPECT_TRUE(Noms(f).contains(QStringLiteral("HintAPreviewFormula")));
    const auto r = FilesPropietats({p.inf}, p.inf, tLLem_No);
    EXPECT_TRUE(Noms(r).contains(QStringLiteral("Papel.MargenIzquierdoCm")));
    const auto sql = std::find_if(r.begin(), r.end(), [](const auto& x) { return x.Nom == QLatin1String("SQL"); });
    ASSERT_NE(sql, r.end());
    EXPECT_EQ(sql->Tipus, tLLTipusFila::EditSQL);
    EXPECT_EQ(sql->Ajuda, 24321);
    // Rich-text pages by the designer's mode; a part's condition has the builder letter X.
    tLLRTF rtf;
    // The part is a free-standing object that belongs to no document or report, so its rows must
    // be obtained from the object and the mode alone.
    const auto t = FilesPropietats({&rtf}, &rtf, tLLem_No);
    const auto cond = std::find_if(t.begin(), t.end(), [](const auto& x) { return x.Nom == QLatin1String("FormulaCondicionImpresion"); });
    ASSERT_NE(cond, t.end());
    EXPECT_EQ(cond->Lletra, QChar(u'X'));
    EXPECT_EQ(Noms(FilesPropietats({&rtf}, &rtf, tLLem_MembreteCartes)),
              (QStringList{"Titulo", "RangoPaginasMembrete", "IdiomaMembrete"}));
    EXPECT_EQ(Noms(FilesPropietats({&rtf}, &rtf, tLLem_PeuEmail)), (QStringList{"Titulo", "IdiomaMembrete"}));
    // The print condition is disabled, without a builder button, while the letterhead of texts is edited.
    const auto b = FilesPropietats({p.detall}, p.detall, tLLem_MembreteTextes);
    const auto bc = std::find_if(b.begin(), b.end(), [](const auto& x) { return x.Nom == QLatin1String("FormulaCondicionImpresion"); });
    ASSERT_NE(bc, b.end());
    EXPECT_FALSE(bc->Habilitat);
    EXPECT_TRUE(bc->Lletra.isNull());
}

TEST(DesignerProperties, HelpNumbersByClass) {
    InformeProva p;
    tLLImagen imatge;
    tLLCodigoBarras codi;
    struct Cas {
        // The number depends on class and property together: Rotacion gives 24353 on a picture and
        // 24374 on a formula. Names match in any case, as "sql" finds the same 24321 as the SQL
        // row. A line's Fuente and a null object both give 0.
        const tLLComponent* o;
        const char* prop;
        int numero;
    } casos[] = {{p.etiqueta, "Texto3", 24343}, {&imatge, "Rotacion", 24353}, {p.f1, "Rotacion", 24374}, {&codi, "Formula", 24531},
                 {p.detall, "HeightCm", 24334}, {p.inf, "sql", 24321}, {p.inf, "Papel.MargenDerechoCm", 24320}, {p.linia, "Fuente", 0},
                 {nullptr, "LeftCm", 0}};
    for (const auto& c : casos) EXPECT_EQ(NumeroAjuda(c.o, QString::fromLatin1(c.prop)), c.numero) << c.prop;
    // With two objects selected no row carries a help number.
    for (const auto& f : FilesPropietats({p.f1, p.f2}, p.f2, tLLem_No)) EXPECT_EQ(f.Ajuda, 0) << f.Nom.toStdString();
}

TEST(DesignerProperties, ReadingShowsPositionsFromThePaperEdgeAndSqlBroken) {
    InformeProva p;
    p.f1->LeftCm = 2;
    p.linia->GrosorLineaMm1000 = 300;
    // The stored position is relative to the left margin, while the reader adds that margin: 2 +
    // 1.5 = 3.5.
    EXPECT_DOUBLE_EQ(LlegeixValorPropietat(p.f1, QStringLiteral("LeftCm"), p.inf).toDouble(), 3.5);
    // Thickness is stored in thousandths of a millimetre and shown in centimetres: 300 is 0.3 mm,
    // which is 0.03 cm. The property name is given in lower case on purpose, since lookup must
    // ignore case.
    EXPECT_DOUBLE_EQ(LlegeixValorPropietat(p.linia, QStringLiteral("grosorlineamm1000"), p.inf).toDouble(), 0.03);
    EXPECT_EQ(LlegeixValorPropietat(p.etiqueta, QStringLiteral("texto1"), p.inf).toString(), QStringLiteral("Título"));
    // The label has a single line of text. Asking for the fourth must give an empty text instead
    // of reading past the end of the list.
    EXPECT_EQ(LlegeixValorPropietat(p.etiqueta, QStringLiteral("texto4"), p.inf).toString(), QString());
    // Reals in the program's number format, and read back either way.
    PosaSeparadorDecimalPrograma(u',');
    // The separator is set for the program and not for this report. Whole numbers carry no
    // decimals, so 25 stays "25". The text made from 1.25 is then fed back through AplicaText to
    // show that both directions agree.
    EXPECT_EQ(TextValorPropietat(0.2), QStringLiteral("0,2"));
    EXPECT_EQ(TextValorPropietat(25), QStringLiteral("25"));
    AplicaText({p.f1}, QStringLiteral("TopCm"), TextValorPropietat(1.25), true, p.Context());
    EXPECT_DOUBLE_EQ(p.f1->TopCm, 1.25);
    // A line break goes before each main clause, and the SELECT after UNION gets its own line as
    // well. LEFT JOIN and ORDER BY stay in one piece, and ON stays on the line of its join.
    EXPECT_EQ(DisposaSQL(QStringLiteral("SELECT A FROM T LEFT JOIN U ON 1=1 WHERE X ORDER BY A UNION SELECT B FROM V HAVING 1")),
              QStringLiteral("SELECT A\nFROM T\nLEFT JOIN U ON 1=1\nWHERE X\nORDER BY A\nUNION\nSELECT B\nFROM V\nHAVING 1"));
}

TEST(DesignerApply, TextValuesToTheSelection) {
    InformeProva p;
    // "+1" on two formulas moves each from its own place; the edit shows nothing afterwards.
    EXPECT_EQ(AplicaText({p.f1, p.f2}, QStringLiteral("TopCm"), QStringLiteral("+1"), true, p.Context()), QString());
    EXPECT_DOUBLE_EQ(p.f1->TopCm, 1.5);
    EXPECT_DOUBLE_EQ(p.f2->TopCm, 2.0);
    // "+0,5" in a left position, with the relative value read from the paper's edge.
    AplicaText({p.f1}, QStringLiteral("LeftCm"), QStringLiteral("+0,5"), true, p.Context());
    // f1 starts at 0, which is read as 1.5 from the paper's edge. Adding 0.5 gives 2.0, and taking
    // the margin off again stores 0.5. Adding to the shown value without removing the margin would
    // store 2.0.
    EXPECT_DOUBLE_EQ(p.f1->LeftCm, 0.5);
    // Emptied with two selected: nothing changes.
    AplicaText({p.f1, p.f2}, QStringLiteral("LeftCm"), QString(), true, p.Context());
    EXPECT_DOUBLE_EQ(p.f1->LeftCm, 0.5);
    // One item, 5 from the edge with a margin of 1.5 stores 3.5.
    AplicaText({p.f2}, QStringLiteral("LeftCm"), QStringLiteral("5"), true, p.Context());
    EXPECT_DOUBLE_EQ(p.f2->LeftCm, 3.5);
    // Thickness shown in centimetres.
    AplicaText({p.linia}, QStringLiteral("GrosorLineaMm1000"), QStringLiteral("0,03"), true, p.Context());
    EXPECT_EQ(p.linia->GrosorLineaMm1000, 300);
    // A fourth line of a one-line label.
    AplicaText({p.etiqueta}, QStringLiteral("Texto4"), QStringLiteral("cuatro"), false, p.Context());
    EXPECT_EQ(p.etiqueta->Textos, (QStringList{QStringLiteral("Título"), QString(), QString(), QStringLiteral("cuatro")}));
    // A relative value that is no number raises (the edit restores its text); a plain wrong text is ignored.
    EXPECT_THROW(AplicaText({p.f1}, QStringLiteral("TopCm"), QStringLiteral("+x"), true, p.Context()), std::exception);
    AplicaText({p.f1}, QStringLiteral("Longitud"), QStringLiteral("mucho"), true, p.Context());
    // The fixture never sets this length, so 25 is what a new formula starts with. The text
    // "mucho" must leave it alone, unlike the paper margin further down, where a text that is no
    // number stores 0.
    EXPECT_EQ(p.f1->Longitud, 25);
    // The letterhead band's condition lands in the report.
    tLLBanda* membrete = p.inf->AfegeixBanda(tLLTB_MembretePagina);
    AplicaText({membrete}, QStringLiteral("FormulaCondicionImpresion"), QStringLiteral("Pagina=1"), false, p.Context());
    EXPECT_EQ(p.inf->FormulaCondicionImpresionMembretes, QStringLiteral("Pagina=1"));
    EXPECT_TRUE(membrete->FormulaCondicionImpresion.isEmpty());
    // A report's paper: no number stores 0.
    AplicaText({p.inf}, QStringLiteral("Papel.MargenSuperiorCm"), QStringLiteral("abc"), false, p.Context());
    EXPECT_DOUBLE_EQ(p.inf->Papel.MargenSuperiorCm, 0.0);
    // Refreshing is asked once per object.
    int refrescos = 0;
    auto c = p.Context();
    // The lambda counts in a local variable by reference, so this context must not be used after
    // the test ends. One change to two formulas must give exactly two calls.
    c.Refresca = [&](tLLComponent*) { ++refrescos; };
    AplicaText({p.f1, p.f2}, QStringLiteral("WidthCm"), QStringLiteral("3"), true, c);
    EXPECT_EQ(refrescos, 2);
}

TEST(DesignerApply, GroupRenameIsMadeUnique) {
    InformeProva p;
    tLLGrupo* g1 = p.inf->AfegeixGrup();
    tLLGrupo* g2 = p.inf->AfegeixGrup();
    tLLBanda* cap = p.inf->AfegeixBanda(tLLTB_CabeceraGrupo);
    // A band refers to its group by name and not by pointer. A rename therefore has to reach the
    // bands too, or this header would be left pointing at a name that no longer exists.
    cap->NombreGrupo = g2->NombreGrupo;
    // The name asked for is already taken by g1, so g2 receives a different one. That corrected
    // name is returned for the edit to show, and the header band must carry it as well.
    const QString mostrat = AplicaText({g2}, QStringLiteral("NombreGrupo"), g1->NombreGrupo, false, p.Context());
    EXPECT_NE(g2->NombreGrupo, g1->NombreGrupo);
    EXPECT_EQ(mostrat, g2->NombreGrupo);
    EXPECT_EQ(cap->NombreGrupo, g2->NombreGrupo);
}

TEST(DesignerApply, ListsLineOrientationRotationAndLetterheadLanguage) {
    InformeProva p;
    // Old and new orientation with the size expected from a line of 5 by 0.3. Turning a horizontal
    // line vertical swaps the sides to 0.3 by 5. Both other orientations need a real height, so it
    // takes the width and the box becomes 5 by 5.
    struct Cas {
        int de, a;
        double w, h;
    } casos[] = {{0, 1, 0.3, 5}, {0, 2, 5, 5}, {0, 3, 5, 5}};
    for (const auto& c : casos) {
        tLLLinea l;
        l.OrientacionLinea = tLLOrientacionLinea(c.de);
        l.WidthCm = 5;
        l.HeightCm = 0.3;
        int avisos = 0;
        auto ctx = p.Context();
        ctx.OrientacioCanviada = [&](tLLLinea*) { ++avisos; };
        // The two numbers are the entry's position in the list and the value it carries. They are
        // equal here, but not for the letterhead language (position 18, value -9) or the sums
        // (position 4, value 3).
        AplicaLlista({&l}, QStringLiteral("OrientacionLinea"), tLLtcOrientacionLinea, c.a, c.a, {}, ctx);
        EXPECT_DOUBLE_EQ(l.WidthCm, c.w) << c.de << "->" << c.a;
        EXPECT_DOUBLE_EQ(l.HeightCm, c.h) << c.de << "->" << c.a;
        EXPECT_EQ(avisos, 1);
    }
    // Back from vertical to horizontal.
    tLLLinea v;
    v.OrientacionLinea = tLLolVertical;
    v.WidthCm = 0.3;
    v.HeightCm = 4;
    AplicaLlista({&v}, QStringLiteral("OrientacionLinea"), tLLtcOrientacionLinea, 0, 0, {}, p.Context());
    EXPECT_DOUBLE_EQ(v.WidthCm, 4);
    EXPECT_DOUBLE_EQ(v.HeightCm, 0.3);
    // Rotation: 0 -> 90 swaps, 90 -> 270 does not.
    p.f1->WidthCm = 2;
    p.f1->HeightCm = 0.5;
    AplicaLlista({p.f1}, QStringLiteral("Rotacion"), tLLtcRotacio, 1, 1, {}, p.Context());
    // The box of 2 by 0.5 is now 0.5 by 2. The next call starts from this state: 90 and 270
    // degrees both stand upright, so a second swap would wrongly bring the width back to 2.
    EXPECT_DOUBLE_EQ(p.f1->WidthCm, 0.5);
    AplicaLlista({p.f1}, QStringLiteral("Rotacion"), tLLtcRotacio, 3, 3, {}, p.Context());
    EXPECT_DOUBLE_EQ(p.f1->WidthCm, 0.5);
    EXPECT_EQ(p.f1->Rotacion, tLLr270);
    // The last entry of the letterhead-language list stores -9.
    tLLRTF rtf;
    AplicaLlista({&rtf}, QStringLiteral("IdiomaMembrete"), tLLtcMembreteRTFIdioma, 18, -9, {}, p.Context());
    EXPECT_EQ(rtf.IdiomaMembrete, -9);
    // A group sum keeps the group's position.
    p.inf->AfegeixGrup();
    p.inf->AfegeixGrup();
    AplicaLlista({p.f1}, QStringLiteral("TipoSuma"), tLLtcTipoSumaFormula, 4, 3, {}, p.Context());
    // One list entry writes two fields: the kind of sum and the position of the group. With two
    // groups in the report, GrupoSuma 1 is the second, as positions count from 0.
    EXPECT_EQ(p.f1->TipoSuma, tLLTipoSumaFormulaGRUPO);
    EXPECT_EQ(p.f1->GrupoSuma, 1);
    // A font preset.
    AplicaLlista({p.etiqueta}, QStringLiteral("Fuente"), tLLtcFont, 4, 4, {}, p.Context());
    EXPECT_EQ(p.etiqueta->Fuente.Name, QStringLiteral("Arial Narrow"));
    // Only the lowest bit of the style is checked, so other style bits do not affect this test.
    EXPECT_EQ(p.etiqueta->Fuente.Style & 1, 1);
}

TEST(DesignerValueLists, EntriesAndSelection) {
    InformeProva p;
    p.inf->AfegeixGrup()->NombreGrupo = QStringLiteral("Clientes");
    p.inf->AfegeixGrup()->NombreGrupo = QStringLiteral("Zonas");
    tLLContextLlistes c;
    c.InformeMostrat = p.inf;
    c.Document = &p.doc;
    // Entry texts are built from numbers through this function, which is why the expected entries
    // below begin with digits such as "4278".
    c.Text = Num;
    // A formula summed by its second group selects "4278: Zonas".
    p.f1->TipoSuma = tLLTipoSumaFormulaGRUPO;
    p.f1->GrupoSuma = 1;
    auto sumes = AjustaTipus(tLLtcTipoSumaFormula, c);
    // Three steps lead to the selected entry: AjustaTipus builds the list for this report,
    // ValorInicialLlista reads the formula's present value, and SeleccionaValor finds that value's
    // position in the list.
    const int i = SeleccionaValor(tLLtcTipoSumaFormula, sumes, ValorInicialLlista(*p.f1, tLLtcTipoSumaFormula, QStringLiteral("TipoSuma")), c);
    // Must be fatal: a result of -1 turned into size_t would index far outside the list.
    ASSERT_GE(i, 0);
    EXPECT_EQ(sumes[size_t(i)].Text, QStringLiteral("4278: Zonas"));
    // Colours: the first equal colour.
    const auto colors = AjustaTipus(tLLtcColor, c);
    EXPECT_EQ(colors.size(), 18u);
    EXPECT_EQ(SeleccionaValor(tLLtcColor, colors, 0x808080, c), 3);
    EXPECT_EQ(SeleccionaValor(tLLtcColor, colors, 0xC0C0C0, c), 8);
    // Letterhead languages.
    const auto idiomes = AjustaTipus(tLLtcMembreteRTFIdioma, c);
    EXPECT_EQ(idiomes.size(), 19u);
    EXPECT_EQ(SeleccionaValor(tLLtcMembreteRTFIdioma, idiomes, -9, c), 18);
    // A language that is not in the list falls back to the first entry instead of giving -1.
    EXPECT_EQ(SeleccionaValor(tLLtcMembreteRTFIdioma, idiomes, 42, c), 0);
    // Decimals: the program's unit-price entry only when the document has it.
    EXPECT_EQ(AjustaTipus(tLLtcDecimales, c).size(), 6u);
    // The context holds a pointer to the document, so this change is seen by the next call without
    // building a new context. The list grows from 6 to 7 entries.
    p.doc.DecimalsPreuUnitariPADURE = 3;
    EXPECT_EQ(AjustaTipus(tLLtcDecimales, c).size(), 7u);
    // Fonts: a preset, and any other font as entry 5 with its name.
    auto fonts = AjustaTipus(tLLtcFont, c);
    // The list is passed by pointer because it can be modified: a font that matches no preset
    // writes its own name into entry 5, while a preset only returns its position.
    EXPECT_EQ(SeleccionaFont(QStringLiteral("AbadiMT"), 10, true, &fonts, Num), 2);
    EXPECT_EQ(SeleccionaFont(QStringLiteral("DejaVu Sans"), 9, false, &fonts, Num), 5);
    EXPECT_EQ(fonts[5].Text, QStringLiteral("4309: DejaVu Sans"));
    // Picture tables the dictionary does not know are left out.
    c.PosicioTaula = [](const QString& t) { return t == QLatin1String("KDART") ? 7 : -1; };
    const auto taules = AjustaTipus(tLLtcTablasImagen, c);
    ASSERT_EQ(taules.size(), 2u);
    // The value of the entry is the dictionary position, 7, which is not its place in this list,
    // 1. The selection below returns the place, and finds the table whatever the case of its name.
    EXPECT_EQ(taules[1].Valor, 7);
    EXPECT_EQ(SeleccionaValor(tLLtcTablasImagen, taules, QStringLiteral("kdart"), c), 1);
}

TEST(DesignerStructure, TreeTitlesAndRedNodes) {
    InformeProva p;
    p.f1->FormulaCondicionImpresion = QStringLiteral("FALSO");
    p.f1->Identificador = QStringLiteral("TOT");
    // The nodes are the document, the report, its background, three bands and four items. Only the
    // first three have a fixed position here; other objects should be looked up with Posicio.
    const auto n = ConstrueixNodes(p.doc, tLLem_No);
    // document, report, background, three bands with their items (no group list without groups).
    ASSERT_GE(n.size(), 8u);
    EXPECT_EQ(n[0].Objecte, &p.doc);
    EXPECT_EQ(n[1].Objecte, p.inf);
    EXPECT_EQ(n[2].Objecte, p.inf->Fondo);
    // The title joins the text number, the identifier and the formula. The number stands in
    // parentheses for this formula, whose print condition is FALSO, and without them for the
    // label, which has no condition.
    EXPECT_EQ(TitolNode(p.f1, tLLem_No, Num), QStringLiteral("(4185): TOT=1+1"));
    EXPECT_EQ(TitolNode(p.etiqueta, tLLem_No, Num), QStringLiteral("4180: Título"));
    EXPECT_EQ(TitolNode(p.peu, tLLem_No, Num), QStringLiteral("4179: 4177"));
    EXPECT_EQ(TitolNode(&p.doc, tLLem_PeuEmail, Num), QStringLiteral("4198"));
    // A letterhead band that does not print is not in the tree.
    p.inf->AfegeixBanda(tLLTB_MembretePagina);
    p.inf->ImprimirMembretes = false;
    // Clearing the print flag leaves the band in the report, so it has to be the tree builder that
    // skips it. The cast picks out the bands among the nodes.
    for (const auto& x : ConstrueixNodes(p.doc, tLLem_No))
        if (auto* b = dynamic_cast<tLLBanda*>(x.Objecte)) {
            EXPECT_NE(b->TipoBanda, tLLTB_MembretePagina);
        }
    // Red: a formula that failed; never while editing letterheads.
    p.f2->Formula = QStringLiteral("1+");
    // The check must run before the nodes' colour is asked for. It leaves a number of 0 or more in
    // an expression that compiles and a negative one in an expression that fails, such as "1+".
    VerificaExpressionsCorrectes(*p.inf);
    EXPECT_GE(p.f1->fFormula_NumExpressio, 0);
    EXPECT_LT(p.f2->fFormula_NumExpressio, 0);
    EXPECT_TRUE(NodeVermell(p.f2, tLLem_No));
    EXPECT_FALSE(NodeVermell(p.f1, tLLem_No));
    EXPECT_FALSE(NodeVermell(p.f2, tLLem_MembreteLlistats));
    EXPECT_TRUE(ExpressioIncorrecta(p.f2, QStringLiteral("formula")));
}

// Finds the node of an object, or -1 when the tree does not show it. Deleting works with positions
// in a node list, so a position is valid only together with the list it was searched in.
int Posicio(const std::vector<tLLNodeEstructura>& n, const tLLComponent* o) {
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i].Objecte == o) return int(i);
    return -1;
}

TEST(DesignerStructure, DeleteRules) {
    // One deletion on a fresh report. prepara changes the report first and tria then picks the
    // object to delete, since some objects exist only after that step. missatges holds the numbers
    // of the expected refusal texts, and comprova looks at the report afterwards.
    struct Cas {
        const char* nom;
        std::function<const tLLComponent*(InformeProva&)> tria;
        std::function<void(InformeProva&)> prepara;
        QList<int> missatges;
        bool esborrat;
        std::function<void(InformeProva&)> comprova;
    };
    std::vector<Cas> casos{
        {"group used by a header",
         [](InformeProva& p) { return p.inf->Grupos->fGetGrupo(0); },
         [](InformeProva& p) { p.inf->AfegeixBanda(tLLTB_CabeceraGrupo); }, {4162}, false,
         [](InformeProva& p) { EXPECT_EQ(p.inf->Grupos->Count(), 1); }},
        {"group used by a sum",
         [](InformeProva& p) { return p.inf->Grupos->fGetGrupo(0); },
         [](InformeProva& p) {
             p.inf->AfegeixGrup();
             p.f1->TipoSuma = tLLTipoSumaFormulaGRUPO;
             // The sum names its group by position, so 0 is the group just added. Deleting that
             // group would leave the formula adding up over something that is gone, hence the
             // refusal with text 4163.
             p.f1->GrupoSuma = 0;
         },
         {4163}, false, [](InformeProva& p) { EXPECT_EQ(p.inf->Grupos->Count(), 1); }},
        {"free group", [](InformeProva& p) { return p.inf->Grupos->fGetGrupo(0); }, [](InformeProva& p) { p.inf->AfegeixGrup(); }, {}, true,
         [](InformeProva& p) { EXPECT_EQ(p.inf->Grupos->Count(), 0); }},
        {"only report", [](InformeProva& p) { return p.inf; }, [](InformeProva&) {}, {}, false,
         [](InformeProva& p) { EXPECT_EQ(p.doc.NumInformes(), 1); }},
        {"background", [](InformeProva& p) { return p.inf->Fondo; }, [](InformeProva&) {}, {}, false, [](InformeProva&) {}},
        {"letterhead band stops printing",
         [](InformeProva& p) {
             for (int i = 0; i < p.inf->Bandas->Count(); ++i)
                 if (p.inf->Bandas->fGetBanda(i)->TipoBanda == tLLTB_MembretePagina) return static_cast<const tLLComponent*>(p.inf->Bandas->fGetBanda(i));
             return static_cast<const tLLComponent*>(nullptr);
         },
         [](InformeProva& p) { p.inf->AfegeixBanda(tLLTB_MembretePagina); }, {}, true,
         [](InformeProva& p) {
             EXPECT_FALSE(p.inf->ImprimirMembretes);
             // The band is still there: three from the fixture plus the letterhead. Deleting it
             // only clears the report's print flag, yet the result still counts as deleted.
             EXPECT_EQ(p.inf->Bandas->Count(), 4);
         }},
        {"band with its items", [](InformeProva& p) { return p.capcalera; }, [](InformeProva&) {}, {}, true,
         [](InformeProva& p) { EXPECT_EQ(p.inf->Bandas->Count(), 2); }},
    };
    for (auto& c : casos) {
        InformeProva p;
        c.prepara(p);
        // The tree is built after prepara, so that it includes what that step added, and the same
        // list is handed to the deletion.
        const auto nodes = ConstrueixNodes(p.doc, tLLem_No);
        const int i = Posicio(nodes, c.tria(p));
        ASSERT_GE(i, 0) << c.nom;
        QList<tLLfItem*> avisats;
        // The arguments after the nodes are the selected positions and the current one. The
        // callback receives the items that go away with the deletion.
        const auto r = EsborraObjectes(p.doc, nodes, {i}, i, tLLem_No, [&](tLLfItem* it) { avisats << it; });
        EXPECT_EQ(r.Missatges, c.missatges) << c.nom;
        EXPECT_EQ(r.Esborrat, c.esborrat) << c.nom;
        c.comprova(p);
    }
    // A second report is deleted and the first becomes the current one; its items are announced.
    InformeProva p;
    tLLInforme* segon = p.doc.Crea<tLLInforme>();
    const auto nodes = ConstrueixNodes(p.doc, tLLem_No);
    const int i = Posicio(nodes, segon);
    const auto r = EsborraObjectes(p.doc, nodes, {i}, i, tLLem_No);
    EXPECT_TRUE(r.Esborrat);
    EXPECT_EQ(r.InformeActual, p.inf);
    EXPECT_EQ(p.doc.NumInformes(), 1);
    // An item and its band selected together: the band goes, the item with it, nothing read after.
    const auto n2 = ConstrueixNodes(p.doc, tLLem_No);
    const int b = Posicio(n2, p.capcalera), e = Posicio(n2, p.etiqueta);
    QList<tLLfItem*> avisats;
    EsborraObjectes(p.doc, n2, {b, e}, b, tLLem_No, [&](tLLfItem* it) { avisats << it; });
    // The header holds a label and a line. The label is selected and also goes with its band, but
    // it must be announced once, so the count is 2 and not 3. Only the count is read, as the
    // collected pointers may no longer be valid.
    EXPECT_EQ(avisats.size(), 2);
}

TEST(DesignerStructure, AddingReportsAndBands) {
    InformeProva p;
    tLLBanda* membrete = p.inf->AfegeixBanda(tLLTB_MembretePagina);
    membrete->Crea<tLLEtiqueta>()->Textos = QStringList{QStringLiteral("Empresa")};
    // The new report must receive the existing letterhead together with its contents: one band
    // with one label. The loop counts the bands, so a second letterhead would fail as well as a
    // missing one.
    tLLInforme* nou = AfegeixInformeDocument(p.doc, nullptr, nullptr);
    int membretes = 0;
    for (int i = 0; i < nou->Bandas->Count(); ++i)
        if (nou->Bandas->fGetBanda(i)->TipoBanda == tLLTB_MembretePagina) {
            ++membretes;
            EXPECT_EQ(nou->Bandas->fGetBanda(i)->ComponentCount(), 1);
        }
    EXPECT_EQ(membretes, 1);
    EXPECT_DOUBLE_EQ(nou->Papel.MargenInferiorCm, 1.5);
    // A group header on a report without groups creates "Grupo 1" and returns it.
    tLLInforme sol;
    // Returns the object that the addition really created first. Here that is the group, and not
    // the header band that was asked for, so a caller must not assume the result is a band.
    tLLComponent* g = AfegeixBandaInforme(sol, tLLTB_CabeceraGrupo);
    ASSERT_NE(dynamic_cast<tLLGrupo*>(g), nullptr);
    EXPECT_EQ(static_cast<tLLGrupo*>(g)->NombreGrupo, QStringLiteral("Grupo 1"));
    EXPECT_FALSE(TePeuPagina(sol));
    AfegeixBandaInforme(sol, tLLTB_PiePagina);
    EXPECT_TRUE(TePeuPagina(sol));
}

TEST(DesignerExchange, ExportThenImportGivesAnEqualDocument) {
    InformeProva p;
    p.f1->Identificador = QStringLiteral("X");
    QTemporaryDir dir;
    QString error;
    // The extension is added only to a name that has none, so "a.txt" is kept as typed.
    const QString fitxer = NomFitxerExportacio(dir.filePath(QStringLiteral("informe")));
    EXPECT_TRUE(fitxer.endsWith(QLatin1String("informe.docifr")));
    EXPECT_EQ(NomFitxerExportacio(QStringLiteral("a.txt")), QStringLiteral("a.txt"));
    ASSERT_TRUE(ExportaDocument(p.doc, fitxer, error)) << error.toStdString();
    QFile f(fitxer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    tLLDocument altre;
    // The target already has a report of its own. Outside letterhead mode the import must replace
    // it, since the comparison would otherwise find two reports. Comparing the saved texts covers
    // every stored property at once.
    altre.Crea<tLLInforme>();
    ASSERT_TRUE(ImportaDocument(altre, text, false, nullptr, nullptr, error)) << error.toStdString();
    EXPECT_EQ(GravaDocumentLlistat(altre), GravaDocumentLlistat(p.doc));
    // Letterhead mode adds the parts after the existing ones.
    ASSERT_TRUE(ImportaDocument(altre, text, true, nullptr, nullptr, error));
    EXPECT_EQ(altre.NumInformes(), 2);
    // A file that fails halfway leaves the document as it was.
    const QByteArray abans = GravaDocumentLlistat(altre);
    QByteArray trencat = text;
    // The class name no longer exists, so reading breaks at the first formula, after the report
    // has been opened. Saving the target before and after shows whether a partly read report was
    // left in it.
    trencat.replace("tLLFormula", "tLLNoExisteix");
    EXPECT_FALSE(ImportaDocument(altre, trencat, false, nullptr, nullptr, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(GravaDocumentLlistat(altre), abans);
}

TEST(DesignerExchange, ClipboardTextPastesItemsAndRefusesEverythingElse) {
    InformeProva p;
    p.f1->Formula = QStringLiteral("NOMBRE");
    // The items come from two different bands and are gathered inside a single band object. The
    // detail band in the selection is not an item and is left out, so two objects are pasted and
    // not three.
    const QByteArray text = CopiaObjectesText({p.f1, p.etiqueta, p.detall});
    EXPECT_TRUE(text.startsWith("object tLLBanda\r\n"));
    EXPECT_TRUE(text.endsWith("end\r\n"));
    QList<tLLfItem*> nous;
    QString error;
    const int abans = p.peu->ComponentCount();
    ASSERT_TRUE(EnganxaObjectesText(text, *p.peu, nous, error)) << error.toStdString();
    ASSERT_EQ(nous.size(), 2);
    EXPECT_EQ(p.peu->ComponentCount(), abans + 2);
    // The cast is unchecked and relies on pasted items keeping the order in which they were
    // copied: the formula first, then the label.
    EXPECT_EQ(static_cast<tLLFormula*>(nous[0])->Formula, QStringLiteral("NOMBRE"));

    // A text that must be refused whole. The binary case gives its length because a plain C string
    // would stop at the zero byte. The smuggled report uses more "end" lines than the band needs,
    // trying to close the objects around it. The last case exceeds the limit by filling it with
    // spaces between a valid start and end.
    struct Hostil {
        const char* nom;
        QByteArray dades;
    } hostils[] = {
        {"empty", QByteArray()},
        {"not ours", "hola"},
        {"binary", QByteArray("object tLLBanda\r\n\0\1\2end\r\n", 22)},
        {"a band inside", "object tLLBanda\r\n  object tLLBanda\r\n  end\r\nend\r\n"},
        {"unknown property", "object tLLBanda\r\n  object tLLFormula\r\n    Ejecuta = 'rm'\r\n  end\r\nend\r\n"},
        {"a report smuggled after the band",
         "object tLLBanda\r\nend\r\nend\r\nend\r\nobject tLLInforme\r\n  object tLLBandas\r\n    object tLLBanda\r\n"},
        {"nested item", "object tLLBanda\r\n  object tLLFormula\r\n    object tLLEtiqueta\r\n    end\r\n  end\r\nend\r\n"},
        {"too big", "object tLLBanda\r\n" + QByteArray(kMidaMaximaPortapapersLL, ' ') + "end\r\n"},
    };
    for (const auto& h : hostils) {
        // The footer already holds the two items pasted above, so it is compared with its own
        // earlier state and not with an empty band. A clone is saved, which leaves the band in its
        // report.
        const QByteArray antic = GravaDocumentLlistat(*ClonaComponent(*p.peu));
        // Emptied each time, so that the check below speaks of this payload and not of the items
        // pasted before.
        nous.clear();
        EXPECT_FALSE(EnganxaObjectesText(h.dades, *p.peu, nous, error)) << h.nom;
        EXPECT_TRUE(nous.isEmpty()) << h.nom;
        EXPECT_FALSE(error.isEmpty()) << h.nom;
        EXPECT_EQ(GravaDocumentLlistat(*ClonaComponent(*p.peu)), antic) << h.nom;
    }
}

TEST(DesignerApply, PictureFilesByExtensionInAnyCase) {
    QTemporaryDir dir;
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The format is given to the writer explicitly, so the file really has that content whatever
    // the case of its extension, and the loader alone is tested on names such as "a.GIF".
    struct Cas {
        const char* fitxer;
        const char* format;
        bool metafile;
    } casos[] = {{"a.GIF", "GIF", false}, {"b.JPG", "JPEG", false}, {"c.png", "PNG", false}, {"d.Bmp", "BMP", false}};
    for (const auto& c : casos) {
        const QString f = dir.filePath(QString::fromLatin1(c.fitxer));
        if (!img.save(f, c.format)) continue;  // a format this Qt cannot write is not tested
        tLLImagen im;
        CarregaImatgeDeFitxer(f, im);
        EXPECT_EQ(im.EsMetaFile, c.metafile) << c.fitxer;
        // Only the size is compared, because JPEG does not keep the exact pixels.
        EXPECT_EQ(im.Bitmap().size(), QSize(4, 2)) << c.fitxer;
    }
    // A metafile is kept as it is; a missing file changes nothing.
    const QString emf = dir.filePath(QStringLiteral("e.EMF"));
    QFile f(emf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("EMFDATA");
    // Closed before loading, so that the buffered bytes are on disk when the file is read again.
    f.close();
    tLLImagen im;
    CarregaImatgeDeFitxer(emf, im);
    EXPECT_TRUE(im.EsMetaFile);
    // These bytes are no real metafile, so the extension alone decides how the file is treated,
    // and its content is stored unread.
    EXPECT_EQ(im.MetaFile, QByteArray("EMFDATA"));
    const QByteArray abans = im.ImagenBinario;
    // The object still holds the metafile from before, so there is something to lose if a failed
    // load cleared it first.
    CarregaImatgeDeFitxer(dir.filePath(QStringLiteral("no.png")), im);
    EXPECT_EQ(im.ImagenBinario, abans);
}

}  // namespace
