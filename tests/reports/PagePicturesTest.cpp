// A report run onto page pictures by the engine's painting workers: the same pictures, in the same order,
// as every page painted where it is laid out; a page that draws more than texts painted in place; the
// caller's stop, a cancel and an error of the caller's midway.
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.PlanesImatge.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"

#include <QImage>
#include <QPainter>

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kFiles = 420;

// Sales of 420 rows in groups of 37: accented names, negative amounts, long remarks.
struct Vendes {
    LocalConnection lc;
    Vendes() {
        dal::Query(lc.Connection(), QStringLiteral("CREATE TABLE VENDES (N INTEGER, G INTEGER, NOM VARCHAR(40), IMPORT NUMERIC(15,4), "
                                                   "NOTA VARCHAR(200))"))
            .Exec();
        // Dividing by 37 puts rows 1 to 36 in group 0, 37 rows in each of groups 1 to 10 and rows
        // 407 to 420 in group 11. Every fifth amount is negative: row 4 gives 14, row 5 gives
        // -6.25. Every seventh row has a remark; the others have an empty one.
        for (int i = 1; i <= kFiles; ++i)
            dal::Query(lc.Connection(), QStringLiteral("INSERT INTO VENDES VALUES (%1, %2, 'Cliente %1, Ñandú café', %3, '%4')")
                                            .arg(i)
                                            .arg(i / 37)
                                            .arg(i % 5 == 0 ? -i * 1.25 : i * 3.5)
                                            .arg(i % 7 == 0 ? QStringLiteral("Una nota larga que no cabe en una sola línea del marco y salta") : QString()))
                .Exec();
    }
};

// Adds a formula to the band and returns it, so the caller can change what the common case leaves
// out: alignment, font, sums or a height other than 0.5 cm.
tLLFormula* Formula(tLLBanda* b, const QString& f, tLLTipoCampoFormula t, double left, double ample) {
    auto* x = b->Crea<tLLFormula>();
    x->Formula = f;
    x->TipoCampo = t;
    x->LeftCm = left;
    x->WidthCm = ample;
    x->HeightCm = 0.5;
    return x;
}

// Texts of every kind a page draws: a page header and footer, a group header turned on its side, a
// summing group footer, detail texts left, right and centred, bold and italic, clipped, fitted to their
// frame, with line breaks, red negative amounts; a report footer.
void Prepara(tLLInforme& inf) {
    // The rows come ordered by N, and G grows with N, so the rows of a group arrive together and G
    // changes only when a group is complete.
    inf.SQL = QStringLiteral("SELECT N, G, NOM, IMPORT, NOTA FROM VENDES ORDER BY N");
    inf.Papel.Tipo = tLLTP_DINA4;
    tLLBanda* det = inf.Bandas->fGetBanda(0);
    det->HeightCm = 0.9;
    Formula(det, QStringLiteral("Str(N, 5)"), tLLtcpCaracter, 0, 1.5);
    tLLFormula* nom = Formula(det, QStringLiteral("NOM"), tLLtcpCaracter, 1.6, 3);
    nom->Fuente.Style = 1;
    tLLFormula* imp = Formula(det, QStringLiteral("IMPORT"), tLLtcpNumerico, 5, 2.5);
    imp->Alineacion = tLLaDerecha;
    imp->Fuente.Style = 2;
    imp->TipoSuma = tLLTipoSumaFormulaGRUPO;
    // The group this index points to is added further down, before the report is run.
    imp->GrupoSuma = 0;
    tLLFormula* ajust = Formula(det, QStringLiteral("Upper(NOM)"), tLLtcpCaracter, 8, 2);
    ajust->RecortarTexto = tLLRtAjustarFuente;
    tLLFormula* centre = Formula(det, QStringLiteral("IIF(IMPORT < 0, 'ABONO', 'cargo')"), tLLtcpCaracter, 10.5, 2);
    centre->Alineacion = tLLaCentrado;
    centre->Fuente.Color = 0x0000C0;
    tLLFormula* nota = Formula(det, QStringLiteral("NOTA"), tLLtcpMemorandum, 13, 4);
    nota->HeightCm = 0.9;
    // The name twice over doesn't fit 1.5 cm; unlike ajust, which shrinks its font to its frame,
    // this one is neither fitted nor cut.
    tLLFormula* llarg = Formula(det, QStringLiteral("NOM + ' ' + NOM"), tLLtcpCaracter, 17.2, 1.5);
    llarg->RecortarTexto = tLLRtNo;

    tLLGrupo* grup = inf.AfegeixGrup();
    grup->FormulaCambio = QStringLiteral("G");
    tLLBanda* cap = inf.AfegeixBanda(tLLTB_CabeceraGrupo);
    // The name ties header and footer to the same group, which changes whenever G does.
    cap->NombreGrupo = grup->NombreGrupo;
    cap->HeightCm = 1.2;
    auto* gir = cap->Crea<tLLEtiqueta>();
    gir->Textos = {QStringLiteral("Grupo")};
    gir->Rotacion = tLLr90;
    gir->WidthCm = 0.6;
    gir->HeightCm = 1.2;
    Formula(cap, QStringLiteral("'Grupo ' + Str(G, 3)"), tLLtcpCaracter, 1, 4);
    tLLBanda* peu = inf.AfegeixBanda(tLLTB_PieGrupo);
    peu->NombreGrupo = cap->NombreGrupo;
    peu->HeightCm = 0.6;
    tLLFormula* suma = Formula(peu, QStringLiteral("IMPORT"), tLLtcpMonedaPrograma, 5, 2.5);
    suma->TipoSuma = tLLTipoSumaFormulaGRUPO;
    suma->GrupoSuma = 0;
    suma->Alineacion = tLLaDerecha;

    tLLBanda* capPag = inf.AfegeixBanda(tLLTB_CabeceraPagina);
    capPag->HeightCm = 1;
    auto* titol = capPag->Crea<tLLEtiqueta>();
    titol->Textos = {QStringLiteral("Ventas \"2026\" — € ĳ")};
    titol->WidthCm = 8;
    titol->HeightCm = 0.8;
    titol->Fuente.Height = -16;
    tLLBanda* peuPag = inf.AfegeixBanda(tLLTB_PiePagina);
    peuPag->HeightCm = 0.6;
    // The page number alone is enough to make any two pages differ, so a swapped pair can't pass
    // for the right order.
    Formula(peuPag, QStringLiteral("'Página ' + Str(Pagina, 1)"), tLLtcpCaracter, 8, 3);
    tLLBanda* fi = inf.AfegeixBanda(tLLTB_FinalInforme);
    fi->HeightCm = 0.6;
    tLLFormula* total = Formula(fi, QStringLiteral("IMPORT"), tLLtcpMonedaPrograma, 5, 2.5);
    total->TipoSuma = tLLTipoSumaFormulaGENERAL;
}

struct Plana {
    int numero;
    QImage imatge;
    bool mes;
};

// An A4 sheet at 96 dots per inch: 96 / 0.0254 is about 3780 dots per metre. Both ways of painting
// take their measures from it, as pictures of another size or format couldn't be compared pixel
// for pixel.
QImage Model() {
    QImage i(794, 1123, QImage::Format_RGB32);
    i.setDotsPerMeterX(3780);
    i.setDotsPerMeterY(3780);
    return i;
}

// The pages as a caller paints them: one picture, filled white, a painter on it for each page.
std::vector<Plana> PintaUnaAUna(tLLInforme& inf, dal::Connection& c) {
    EXPECT_TRUE(inf.InicialitzaImprimirInforme(&c, tZ72Opcions(), tLLTDIPreview1SolaFulla, nullptr, nullptr, nullptr, nullptr));
    std::vector<Plana> r;
    QImage img = Model();
    // Ends at the first page that says nothing follows; the bound only stops a report that would
    // never say so.
    for (int n = 1; n < 1000; ++n) {
        img.fill(Qt::white);
        bool mes = false;
        {
            // The block ends the painter before the picture is copied. The copy is needed because
            // img is filled white again for the next page.
            QPainter p(&img);
            mes = inf.ImprimirPlanaInforme(n, &p, nullptr);
        }
        r.push_back({n, img.copy(), mes});
        if (!mes) break;
    }
    inf.FinalitzaImprimirInforme();
    return r;
}

tLLOpcionsPlanesImatge Opcions(int fils, std::vector<Plana>& planes) {
    const QImage m = Model();
    tLLOpcionsPlanesImatge o;
    o.Mida = m.size();
    o.Format = m.format();
    o.PuntsPerMetreX = m.dotsPerMeterX();
    o.PuntsPerMetreY = m.dotsPerMeterY();
    o.Fils = fils;
    // planes is held by reference and must outlive the run. Answering true asks for the next page.
    o.OnPlana = [&planes](int n, const QImage& i, bool mes) {
        planes.push_back({n, i, mes});
        return true;
    };
    return o;
}

// quantes may be less than the expected pages, for a run stopped midway, but the pages got must be
// exactly that many. The ASSERT returns only from this function; the caller goes on.
void ComparaPlanes(const std::vector<Plana>& obtingudes, const std::vector<Plana>& esperades, size_t quantes) {
    ASSERT_EQ(obtingudes.size(), quantes);
    for (size_t i = 0; i < quantes; ++i) {
        SCOPED_TRACE(testing::Message() << "page " << i + 1);
        EXPECT_EQ(obtingudes[i].numero, esperades[i].numero);
        EXPECT_EQ(obtingudes[i].mes, esperades[i].mes);
        EXPECT_TRUE(obtingudes[i].imatge == esperades[i].imatge);
    }
}

}  // namespace

TEST(ReportPagePictures, WorkersPaintTheSamePicturesInOrderAsOnePainter) {
    Vendes v;
    tLLInforme inf;
    Prepara(inf);
    const std::vector<Plana> esperades = PintaUnaAUna(inf, v.lc.Connection());
    ASSERT_GE(esperades.size(), 15u);
    ASSERT_TRUE(inf.ErrorsFormules.isEmpty()) << inf.ErrorsFormules.join(u'\n').toStdString();
    // The pages are not all alike: each has its own texts.
    EXPECT_FALSE(esperades[1].imatge == esperades[2].imatge);
    // The design holds nothing but texts, the condition for the workers to paint its pages.
    EXPECT_TRUE(PlanesNomesDeText(inf));
    // 0 leaves the number of workers to FilsPlanesImatge, which also tells below how many a
    // request really gets.
    for (int fils : {1, 2, 3, 8, 0}) {
        SCOPED_TRACE(testing::Message() << fils << " workers");
        std::vector<Plana> planes;
        tLLOpcionsPlanesImatge o = Opcions(fils, planes);
        // Starts at -1 so that a count never written can't pass for 0.
        int pelsFils = -1;
        o.PintadesPelsFils = &pelsFils;
        ASSERT_TRUE(inf.InicialitzaImprimirInforme(&v.lc.Connection(), tZ72Opcions(), tLLTDIPreview1SolaFulla, nullptr, nullptr,
                                                   nullptr, nullptr));
        EXPECT_EQ(ImprimeixPlanesAImatges(inf, o), int(esperades.size()));
        inf.FinalitzaImprimirInforme();
        ComparaPlanes(planes, esperades, esperades.size());
        // With a single worker nothing is handed over and the count is 0; with more, every page is
        // theirs.
        EXPECT_EQ(pelsFils, FilsPlanesImatge(fils) > 1 ? int(esperades.size()) : 0);
    }
}

TEST(ReportPagePictures, PagesThatDrawMoreThanTextsArePaintedInPlace) {
    // A line in the page header: every page is painted where it is laid out.
    {
        Vendes v;
        tLLInforme inf;
        Prepara(inf);
        for (int b = 0; b < inf.Bandas->Count(); ++b)
            if (inf.Bandas->fGetBanda(b)->TipoBanda == tLLTB_CabeceraPagina) {
                auto* l = inf.Bandas->fGetBanda(b)->Crea<tLLLinea>();
                l->TopCm = 0.9;
                l->WidthCm = 18;
            }
        EXPECT_FALSE(PlanesNomesDeText(inf));
        const std::vector<Plana> esperades = PintaUnaAUna(inf, v.lc.Connection());
        std::vector<Plana> planes;
        tLLOpcionsPlanesImatge o = Opcions(4, planes);
        int pelsFils = -1;
        o.PintadesPelsFils = &pelsFils;
        ASSERT_TRUE(inf.InicialitzaImprimirInforme(&v.lc.Connection(), tZ72Opcions(), tLLTDIPreview1SolaFulla, nullptr, nullptr,
                                                   nullptr, nullptr));
        EXPECT_EQ(ImprimeixPlanesAImatges(inf, o), int(esperades.size()));
        inf.FinalitzaImprimirInforme();
        ComparaPlanes(planes, esperades, esperades.size());
        // Four workers were asked for, yet the one line keeps every page with the calling thread.
        EXPECT_EQ(pelsFils, 0);
    }
    // A group header taller than a page, for one group only: it goes to a page of its own, clipped to it.
    // The pages before it are the workers'; from it on, the calling thread paints.
    {
        Vendes v;
        tLLInforme inf;
        Prepara(inf);
        for (int b = 0; b < inf.Bandas->Count(); ++b)
            if (tLLBanda* cap = inf.Bandas->fGetBanda(b); cap->TipoBanda == tLLTB_CabeceraGrupo) {
                // 40 cm is more than the 29.7 of an A4 sheet. The condition limits the header to
                // group 4, rows 148 to 184, so the pages with earlier groups are ordinary ones.
                cap->HeightCm = 40;
                cap->FormulaCondicionImpresion = QStringLiteral("G = 4");
            }
        // Still true: the check looks at what the design holds, and it holds only texts. That the
        // band has to be clipped comes out only while the pages are laid out.
        EXPECT_TRUE(PlanesNomesDeText(inf));
        const std::vector<Plana> esperades = PintaUnaAUna(inf, v.lc.Connection());
        std::vector<Plana> planes;
        tLLOpcionsPlanesImatge o = Opcions(4, planes);
        int pelsFils = -1;
        o.PintadesPelsFils = &pelsFils;
        ASSERT_TRUE(inf.InicialitzaImprimirInforme(&v.lc.Connection(), tZ72Opcions(), tLLTDIPreview1SolaFulla, nullptr, nullptr,
                                                   nullptr, nullptr));
        EXPECT_EQ(ImprimeixPlanesAImatges(inf, o), int(esperades.size()));
        inf.FinalitzaImprimirInforme();
        ComparaPlanes(planes, esperades, esperades.size());
        // Neither none nor all: some pages went to the workers before the tall header and the rest
        // were painted in place.
        EXPECT_GT(pelsFils, 2);
        EXPECT_LT(pelsFils, int(esperades.size()));
    }
}

TEST(ReportPagePictures, TheCallersStopCancelAndErrorEndTheRunMidway) {
    Vendes v;
    std::vector<Plana> esperades;
    {
        tLLInforme inf;
        Prepara(inf);
        esperades = PintaUnaAUna(inf, v.lc.Connection());
    }
    // The run is stopped at page 5, so there must be plenty of pages after it.
    ASSERT_GT(esperades.size(), 10u);
    enum Com { Atura, Cancela, Error };
    for (Com com : {Atura, Cancela, Error}) {
        for (int fils : {1, 4}) {
            SCOPED_TRACE(testing::Message() << "way " << int(com) << ", " << fils << " workers");
            // A report of its own each time: one run stopped midway is not run again here.
            tLLInforme inf;
            Prepara(inf);
            std::vector<Plana> planes;
            tLLOpcionsPlanesImatge o = Opcions(fils, planes);
            // Each way acts once page 5 is kept, so five pages are in planes whichever it is.
            // Error throws out of the callback; Cancela sets the report's flag but still answers
            // true, so only the flag can end the run; Atura answers false.
            o.OnPlana = [&](int n, const QImage& i, bool mes) {
                planes.push_back({n, i, mes});
                if (n < 5) return true;
                if (com == Error) throw std::runtime_error("the picture could not be kept");
                if (com == Cancela) inf.fUsuariHaCancelatImpressio = true;
                return com != Atura;
            };
            ASSERT_TRUE(inf.InicialitzaImprimirInforme(&v.lc.Connection(), tZ72Opcions(), tLLTDIPreview1SolaFulla, nullptr, nullptr,
                                                       nullptr, nullptr));
            int lliurades = -1;
            if (com == Error) {
                // The callback's exception has to reach the caller with its type intact, with
                // several workers or with one.
                EXPECT_THROW(ImprimeixPlanesAImatges(inf, o), std::runtime_error);
            } else {
                lliurades = ImprimeixPlanesAImatges(inf, o);
            }
            // Called after the exception too, so the report is closed whichever way the run ended.
            inf.FinalitzaImprimirInforme();
            if (com == Cancela) {
                // The pages laid out before the cancel was seen are handed over; no page after them.
                ASSERT_GE(planes.size(), 5u);
                // Pages already laid out when the flag is set are still delivered, with room for
                // two per worker: where FilsPlanesImatge gives 4, no more than 5 + 8 = 13.
                EXPECT_LE(planes.size(), 5u + 2u * unsigned(FilsPlanesImatge(fils)));
                EXPECT_LT(planes.size(), esperades.size());
                EXPECT_EQ(lliurades, int(planes.size()));
                ComparaPlanes(planes, esperades, planes.size());
            } else {
                // A stop or an error lets nothing through after page 5, even if later pages were
                // already under way.
                ComparaPlanes(planes, esperades, 5);
                if (com == Atura) {
                    EXPECT_EQ(lliurades, 5);
                }
            }
        }
    }
}

TEST(ReportPagePictures, AReportOfOnePageAndOneWithoutRows) {
    Vendes v;
    for (const char* sql : {"SELECT N, G, NOM, IMPORT, NOTA FROM VENDES WHERE N <= 3 ORDER BY N",
                            "SELECT N, G, NOM, IMPORT, NOTA FROM VENDES WHERE N < 0 ORDER BY N"}) {
        SCOPED_TRACE(sql);
        tLLInforme inf;
        Prepara(inf);
        // Set after Prepara, which puts its own query in. N <= 3 gives three rows and N < 0 none;
        // even without rows the report has one page.
        inf.SQL = QString::fromLatin1(sql);
        const std::vector<Plana> esperades = PintaUnaAUna(inf, v.lc.Connection());
        ASSERT_EQ(esperades.size(), 1u);
        std::vector<Plana> planes;
        ASSERT_TRUE(inf.InicialitzaImprimirInforme(&v.lc.Connection(), tZ72Opcions(), tLLTDIPreview1SolaFulla, nullptr, nullptr,
                                                   nullptr, nullptr));
        EXPECT_EQ(ImprimeixPlanesAImatges(inf, Opcions(4, planes)), 1);
        inf.FinalitzaImprimirInforme();
        ComparaPlanes(planes, esperades, 1);
    }
}
