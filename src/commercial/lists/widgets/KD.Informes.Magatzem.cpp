/*
 * Builds the question lists of two warehouse reports and the option sets the article window opens
 * them with. An opening call registers the report classes, packs the article's code, filter and
 * title into options, and hands both to the report window. DefineixPreguntes reads such options by
 * name and picks a short form made of preset constants or a dialog with real questions, ending
 * with the format name or a formula for it. Both sides meet only in those option names, so a name
 * changed on one side must change on the other. Ranges, dates, formats and the preview itself come
 * from tKDALLR_B and tKDEAMA_B.
 */
#include "KD.Informes.Magatzem.h"

#include "KD.Informes.Magatzem.Funcions.h"
#include "KD.Informes.Preguntes.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Util.Text.h"

using namespace kdpreguntes;

namespace {

constexpr TColor kColorMoviments = 0x800080;
constexpr TColor kColorEstadistica = 0x4080;
// Both article reports are opened under this one operation code.
constexpr int kOperacioArticles = 21016;

// Builds a movement number field: positive digits, at most six, which agrees with the upper limit
// of 999999. It may be left empty, and visible is a formula over the dialog's other questions.
tZ72DialegDefObjecteFormulari Numero(const char* nom, const QString& text, const QString& valor, const char* visible, bool junt)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteEdit;
    q.Name = L(nom);
    q.TexteLabelSenseTag = text;
    q.TipusEdit = tNumericPositiu;
    q.Longitud = 6;
    q.LongitudMaxima = 6;
    q.Minim = 0;
    q.Maxim = 999999;
    q.AdmetBuit = true;
    q.ValorPredefinit = valor;
    q.FormulaVisible = L(visible);
    q.JuntAmbObjecteAnterior = junt;
    return q;
}

}  // namespace

// --- Warehouse movements list --------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDALLRF::DefineixPreguntes(tZ72DadesDeThread* th, const tZ72Opcions& c)
{
    // Three forms are tried in order: one article by date, one movement's card, then the full
    // dialog. Tipo "T" skips the first even when an article code is given, and a movement number
    // rules it out too, so a call with both an article and a number gets the card.
    tZ72LisrDefArrayObjecteFormulari r;
    const QString tipus = Opcio(c, "Tipo");
    const QString numero = Opcio(c, "Numero_Movimiento");
    if (tipus != u"T" && !Opcio(c, "Codigo_Articulo").isEmpty() && numero.isEmpty()) {
        // One article's movements by date.
        r << Rectangle(Opcio(c, "Titulo").isEmpty() ? Opcio(c, "TituloDocumento") : Opcio(c, "Titulo"), kColorEstadistica);
        r << Titol(Tx(44860, "Movimientos de almacén del artículo"), kColorMoviments);
        // The order is a constant here, as the form offers no radio for it; the dates below are
        // the range left to the user, from the first day of the fiscal year to the user's work
        // date.
        r << Constant("Orden", L("PorFechas"));
        r << Data("Fecha_Inicial", Tx(44854, "Desde fecha"), PrimerDiaExercici(th));
        r << Data("Fecha_Final", Tx(44855, "Hasta"), DataTreballUsuari(), true);
        r << Preg("Numero_Almacen", Tx(44858, "Almacén"), tZ72PregKDMagatzem, tZ72iTodos);
        // First and last article are the same code, which narrows the report's article range to
        // this one.
        r << Constant("Codigo_Articulo_Inicial", Opcio(c, "Codigo_Articulo"));
        r << Constant("Codigo_Articulo_Final", Opcio(c, "Codigo_Articulo"));
        r << Constant("Tipo_Lista_Ficha", L("L"));
        r << Constant("Tipo", tipus);
        r << Constant("Expresion_Filtro", Opcio(c, "Expresion_Filtro"));
        r << NomLlistat(L("KDALLR07"));
        return r;
    }
    if (!numero.isEmpty()) {
        // The card of one movement.
        const QString n = QString::number(TextAEnter(numero));
        // Only "R" is named a regularisation; any other type, an empty one included, is headed as
        // a transfer. The heading uses the number after conversion to an integer, so "000123"
        // reads as 123 there, while the range constants below keep the text as received.
        const QString clase = tipus == u"R" ? Tx(44864, "Regularización") : Tx(44865, "Traspaso");
        r << Rectangle(Tx(44863, "Movimiento de almacén") + u'\r' + clase + u' ' + n + QStringLiteral(" - ") + Opcio(c, "Fecha"),
                       kColorMoviments);
        r << Titol(clase + u' ' + n, kColorMoviments);
        r << Constant("Orden", L("PorNumeros"));
        // The range starts and ends at the same movement. Tipo_Lista_Ficha "F" marks the card,
        // where the two list forms pass "L".
        r << Constant("Numero_Movimiento_Inicial", numero);
        r << Constant("Numero_Movimiento_Final", numero);
        r << Constant("Numero_Almacen", Opcio(c, "Numero_Almacen"));
        r << Constant("Tipo", tipus);
        r << Constant("Tipo_Lista_Ficha", L("F"));
        r << Constant("Expresion_Filtro", Opcio(c, "Expresion_Filtro"));
        r << NomLlistat(tKDALLR_B::FormatFitxa(tipus));
        return r;
    }
    // The full dialog.
    QString primer, darrer;
    QDate primera, darrera;
    // Fills all four limits by reference, so it has to run before the number and date questions
    // take them as their presets.
    tKDALLR_B::RangMoviments(th, primer, darrer, primera, darrera);
    const bool multi = tKDOpcionsMagatzem::De(th).MultiMagatzem;
    r << Titol(Tx(44850, "Listado de movimientos de almacén"), kColorMoviments);
    // The item order is a contract: the formulas below test Orden.ItemIndex, 0 for numbers, 1 for
    // dates and 2 for articles, and each shows its own pair of limits. Moving an item means
    // changing the captions, the values and those formulas together.
    r << Radio("Orden", Tx(44851, "Orden$Por números$Por fechas$Por códigos"), "PorNumeros$PorFechas$PorCodigos", 3);
    r << Numero("Numero_Movimiento_Inicial", Tx(44852, "Desde movimiento"), primer, "Orden.ItemIndex=0", false);
    r << Numero("Numero_Movimiento_Final", Tx(44853, "Hasta"), darrer, "Orden.ItemIndex=0", true);
    auto d1 = Data("Fecha_Inicial", Tx(44854, "Desde fecha"), primera);
    d1.FormulaVisible = L("Orden.ItemIndex=1");
    auto d2 = Data("Fecha_Final", Tx(44855, "Hasta"), darrera, true);
    d2.FormulaVisible = L("Orden.ItemIndex=1");
    r << d1 << d2;
    auto a1 = Preg("Codigo_Articulo_Inicial", Tx(44856, "Desde artículo"), tZ72PregKDART, tZ72iPrimer);
    a1.FormulaVisible = L("Orden.ItemIndex=2");
    auto a2 = Preg("Codigo_Articulo_Final", Tx(44857, "Hasta"), tZ72PregKDART, tZ72iUltim, true);
    a2.FormulaVisible = L("Orden.ItemIndex=2");
    r << a1 << a2;
    auto magatzem = Preg("Numero_Almacen", Tx(44858, "Almacén"), tZ72PregKDMagatzem, tZ72iTodos);
    // The answer is known while the form is built, so the formula is a plain true (1=1) or false
    // (1=2). Without several warehouses, both the warehouse and the type question are hidden.
    magatzem.FormulaVisible = multi ? L("(1=1)") : L("(1=2)");
    r << magatzem;
    auto t = Radio("Tipo", Tx(44859, "Tipo$Regularizaciones$Traspasos"), "R$T", 2);
    t.FormulaVisible = multi ? L("(1=1)") : L("(1=2)");
    r << t;
    r << Constant("Tipo_Lista_Ficha", L("L"));
    r << Constant("Expresion_Filtro", L("1=1"));
    // The format formula receives the same multi flag that decided which questions are shown, so
    // the two agree.
    r << NomLlistat(tKDALLR_B::FormulaFormat(multi));
    return r;
}

bool TKDALLRF::Previ(tLLComponent& c) { return tKDALLR_B::Previ(c); }

// --- Stock statistics ------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDEAMAF::DefineixPreguntes(tZ72DadesDeThread* th, const tZ72Opcions& c)
{
    const tKDOpcionsMagatzem e = tKDOpcionsMagatzem::De(th);
    const bool partidesONumeros = e.Partides || e.NumerosFabricacio;
    // Reads a stock state from the options. Missing or non-numeric text becomes 1, whereas a real
    // "0" stays 0; the 0 and 9 set by OpcionsEstadisticaArticle therefore come through unchanged.
    const auto estat = [&](const char* nom) {
        bool ok = false;
        const int n = Opcio(c, nom).toInt(&ok);
        return ok ? n : 1;
    };
    const int minim = estat("Valor_Stock_Inicial"), maxim = estat("Valor_Stock_Final");
    QDate primera, darrera;
    // Gets the first and last date for this article, filter and state range; both become the
    // presets of the date questions further down.
    tKDEAMA_B::DatesArticle(th, Opcio(c, "Codigo_Articulo"), Opcio(c, "Expresion_Filtro"), minim, maxim, primera, darrera);
    const auto formula = [](bool si) { return si ? L("1=1") : L("1=2"); };

    tZ72LisrDefArrayObjecteFormulari r;
    r << Rectangle(Tx(45215, "Artículo") + u' ' + Opcio(c, "TituloDocumento"), kColorEstadistica);
    r << Titol(Tx(45214, "Estadística de existencias del artículo"), kColorEstadistica);
    auto dades = Radio("Datos", Tx(45201, "Datos$Líneas$Totales por cliente o proveedor"), "L$T", 2);
    // With lots or serial numbers in use, Datos and Modalidad stay in the form but can't be
    // changed.
    dades.FormulaEnabled = formula(!partidesONumeros);
    r << dades;
    tZ72DialegDefObjecteFormulari codi;
    codi.Tipus = tZ72DialegDefTipusObjecteEdit;
    codi.Name = L("Codigo_Articulo");
    codi.TexteLabelSenseTag = Tx(45202, "Artículo");
    codi.ValorPredefinit = Opcio(c, "Codigo_Articulo");
    codi.AdmetBuit = true;
    // The article is settled by the caller, so its field is hidden and just carries the code under
    // the name Codigo_Articulo.
    codi.FormulaVisible = L("1=2");
    r << codi;
    auto partida = Preg("Partida", Tx(45209, "Partida"), tZ72PregKDPartidesArticle, tZ72iTodos);
    // Sizes and colours take precedence: when they are active, both the lot and the manufacturing
    // number questions disappear, even if those features are on as well. Otherwise each follows
    // its own setting.
    partida.FormulaVisible = partida.FormulaEnabled = formula(!e.TallesColors && e.Partides);
    r << partida;
    auto fabricacio = Preg("Numero_Fabricacion", Tx(45208, "Número de fabricación"), tZ72PregKDNumFabArticle, tZ72iTodos);
    fabricacio.FormulaVisible = fabricacio.FormulaEnabled = formula(!e.TallesColors && e.NumerosFabricacio);
    r << fabricacio;
    r << Data("Fecha_Inicial", Tx(45203, "Desde fecha"), primera);
    auto fi = Data("Fecha_Final", Tx(45204, "Hasta fecha"), darrera);
    fi.CoordenadaX = 403;
    r << fi;
    auto magatzem = Preg("Numero_Almacen", Tx(45205, "Almacén"), tZ72PregKDMagatzem, tZ72iTodos);
    magatzem.FormulaVisible = magatzem.FormulaEnabled = formula(e.MultiMagatzem);
    r << magatzem;
    auto talles = Radio("Tipo_Tallas_Colores", Tx(45206, "Tallas y colores$Individual$Agrupado"), "I$G", 2);
    talles.FormulaVisible = talles.FormulaEnabled = formula(e.TallesColors);
    r << talles;
    auto modalitat = Radio("Modalidad", Tx(45207, "Modalidad$Detallado$Resumido"), "D$R", 2);
    modalitat.FormulaEnabled = formula(!partidesONumeros);
    r << modalitat;
    r << Constant("Mostrar_Movimientos_Almacen", L("S"));
    r << Constant("Expresion_Filtro", Opcio(c, "Expresion_Filtro"));
    // The states go back as constants, after the fallback to 1, under the names
    // NotificacioCanviPregunta reads when it recalculates the dates.
    r << Constant("Valor_Stock_Inicial", QString::number(minim));
    r << Constant("Valor_Stock_Final", QString::number(maxim));
    r << Constant("{PreviewBotonDefinirListaDesactivado}", L("S"));
    r << NomLlistat(tKDEAMA_B::FormulaFormat(e));
    return r;
}

bool TKDEAMAF::NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* th, QString& parMissatge, tZ72Opcions& parCanvis,
                                        const tZ72Opcions& parRespostes)
{
    // The base class handles the change first, and its result is what every path returns; the work
    // below just adds further changes to parCanvis.
    const bool ok = tZ72LISRDef::NotificacioCanviPregunta(parControl, th, parMissatge, parCanvis, parRespostes);
    // A field prompt for the article (not in the article window's question set, where the code is fixed).
    if (parControl == nullptr || parControl->objectName() != u"Codigo_Articulo" || !parControl->inherits("tZ72Preg"))
        return ok;
    const QString codi = Opcio(parRespostes, "Codigo_Articulo");
    // Same rule as in DefineixPreguntes: text that isn't a number counts as state 1, so both
    // places ask for dates over the same range.
    const auto enter = [&](const char* nom) {
        bool bo = false;
        const int n = Opcio(parRespostes, nom).toInt(&bo);
        return bo ? n : 1;
    };
    QDate primera, darrera;
    tKDEAMA_B::DatesArticle(th, codi, Opcio(parRespostes, "Expresion_Filtro"), enter("Valor_Stock_Inicial"),
                            enter("Valor_Stock_Final"), primera, darrera);
    // The format matches the one the date questions use for their presets. An invalid date turns
    // into empty text, which clears the field.
    parCanvis.fPosaValorOpcio(L("Fecha_Inicial"), primera.toString(QStringLiteral("dd/MM/yy")));
    parCanvis.fPosaValorOpcio(L("Fecha_Final"), darrera.toString(QStringLiteral("dd/MM/yy")));
    // The lot and manufacturing number lookups get the new code too, so that they don't stay tied
    // to the previous article.
    parCanvis.fPosaValorOpcio(L("Partida.Seccion_o_Departamento_o_Articulo_o_Convenio"), codi);
    parCanvis.fPosaValorOpcio(L("Numero_Fabricacion.Seccion_o_Departamento_o_Articulo_o_Convenio"), codi);
    return ok;
}

bool TKDEAMAF::Previ(tLLComponent& c) { return tKDEAMA_B::Previ(c); }

// Looks each class up by name before registering it, so repeated calls add nothing; both opening
// functions below rely on that and call it each time.
void RegistraInformesMagatzem()
{
    if (BuscaClasseLlista(L("TKDALLRF")).EsBuida())
        RegistraClasseLlista(ClasseLlista<TKDALLRF>());
    if (BuscaClasseLlista(L("TKDEAMAF")).EsBuida())
        RegistraClasseLlista(ClasseLlista<TKDEAMAF>());
}

// With Tipo "T" and an empty Numero_Movimiento, these options lead DefineixPreguntes past both
// short forms to the full dialog.
tZ72Opcions OpcionsMovimentsArticle(const QString& parCodi, const QString& parDescripcio, const QString& parFiltre, bool parDirecte)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CridatDesdeMantenimentART"), L("S"));
    o.fPosaValorOpcio(L("Codigo_Articulo"), parCodi.trimmed());
    o.fPosaValorOpcio(L("Tipo"), L("T"));
    o.fPosaValorOpcio(L("Numero_Movimiento"), QString());
    o.fPosaValorOpcio(L("Fecha"), QString());
    // A blank filter becomes 1=1, a condition that holds for any row, so the report has a usable
    // expression in either case.
    o.fPosaValorOpcio(L("Expresion_Filtro"), parFiltre.trimmed().isEmpty() ? L("1=1") : parFiltre.trimmed());
    // A carriage return puts the code and the description on separate lines of the title.
    o.fPosaValorOpcio(L("TituloDocumento"), parCodi.trimmed() + u'\r' + parDescripcio.trimmed());
    // No "{PreviewDirecto}": the report window previews at once whenever that option is present.
    if (parDirecte)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    return o;
}

tZ72Opcions OpcionsEstadisticaArticle(const QString& parCodi, const QString& parDescripcio, const QString& parFiltre,
                                      bool parDirecte)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CridatDesdeMantenimentART"), L("S"));
    o.fPosaValorOpcio(L("Codigo_Articulo"), parCodi.trimmed());
    // States 0 to 9 are given explicitly; left out, both ends would fall back to 1 in
    // DefineixPreguntes.
    o.fPosaValorOpcio(L("Valor_Stock_Inicial"), 0);
    o.fPosaValorOpcio(L("Valor_Stock_Final"), 9);
    o.fPosaValorOpcio(L("Entrada_Anual"), L("N"));
    o.fPosaValorOpcio(L("Salida_Anual"), L("N"));
    o.fPosaValorOpcio(L("Expresion_Filtro"), parFiltre.trimmed().isEmpty() ? L("1=1") : parFiltre.trimmed());
    o.fPosaValorOpcio(L("TituloDocumento"), parCodi.trimmed() + u'\r' + parDescripcio.trimmed());
    // The option is added only for direct printing, not set to "N" otherwise.
    if (parDirecte)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    return o;
}

void MostraMovimentsArticle(const QString& parCodi, const QString& parDescripcio, const QString& parFiltre, bool parDirecte,
                            int parAjuda)
{
    // Registration comes first, so the class can be found by name once the report window is open.
    RegistraInformesMagatzem();
    MostraLlistat(ClasseLlista<TKDALLRF>(), kOperacioArticles, parAjuda,
                  OpcionsMovimentsArticle(parCodi, parDescripcio, parFiltre, parDirecte));
}

void MostraEstadisticaArticle(const QString& parCodi, const QString& parDescripcio, const QString& parFiltre, bool parDirecte,
                              int parAjuda)
{
    RegistraInformesMagatzem();
    MostraLlistat(ClasseLlista<TKDEAMAF>(), kOperacioArticles, parAjuda,
                  OpcionsEstadisticaArticle(parCodi, parDescripcio, parFiltre, parDirecte));
}
