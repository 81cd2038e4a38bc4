#include "KD.Informes.Vendes.h"

#include "KD.Informes.Vendes.Comu.h"
#include "KD.Informes.Vendes.KDDIVE_B.h"
#include "KD.Informes.Vendes.KDDVBB_B.h"
#include "KD.Informes.Vendes.KDDVCO_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Util.Hooks.h"

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }
QString Tx(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }
QString DataText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString(); }
bool CridatDesDelClient(const tZ72Opcions& c) { return kdvendes::Opcio(c, "CridatDesdeMantenimentCLI").toUpper() == u"S"; }

tZ72DialegDefObjecteFormulari Titol(int id, const char* text)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteTitol;
    q.TexteLabelSenseTag = Tx(id, text);
    q.Color = ColorInformesVendes;
    return q;
}
tZ72DialegDefObjecteFormulari Radio(const char* nom, int id, const char* text, const char* valors, int columnes, bool marc)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.ValorsResultatRadiooCombo = L(valors);
    q.NumeroColumnes = columnes;
    q.MostrarMarc = marc;
    return q;
}
tZ72DialegDefObjecteFormulari Preg(const char* nom, int id, const char* text, tZ72PregTipus tipus, tZ72TipusInicialitzacio ini)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjectePreg;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.TipusPreg = tipus;
    q.TipusInicialitzacioPreg = ini;
    q.AdmetBuit = true;
    return q;
}
tZ72DialegDefObjecteFormulari Data(const char* nom, int id, const char* text, const QDate& d, int x = 0)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteEdit;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.TipusEdit = tData;
    q.Longitud = 8;
    q.AdmetBuit = true;
    q.ValorPredefinit = DataText(d);
    q.CoordenadaX = x;
    q.JuntAmbObjecteAnterior = x != 0;
    return q;
}
tZ72DialegDefObjecteFormulari Casella(const char* nom, int id, const char* text)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteCheckBox;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.ValorsResultatChecked_NoChecked = L("true$false");
    return q;
}
tZ72DialegDefObjecteFormulari Constant(const char* nom, const QVariant& valor)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    q.Name = L(nom);
    q.ValorPredefinit = valor;
    return q;
}
tZ72DialegDefObjecteFormulari NomLlistat(const QString& formula)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    q.CalculNomInforme = formula;
    return q;
}

tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

}  // namespace

// --- Sales diary ---------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDDIVEF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    if (CridatDesDelClient(c)) {
        r << Constant("DescripcionDocumento", kdvendes::Opcio(c, "TituloDocumento"))
          << Constant("NumeroCliente", kdvendes::Opcio(c, "NumeroCliente")) << Constant("{PreviewDirecto}", L("S"))
          << Constant("{PreviewBotonDefinirListaDesactivado}", L("S"));
        r << NomLlistat(L("KDDIVE11"));
        return r;
    }
    tZ72DadesDeThread* th = parThread != nullptr ? parThread : Principal();
    r << Titol(46950, "Diario de ventas");
    r << Radio("Orden", 46970, "Ordenar por$Cliente$Departamento$Vendedor", "0$1$2", 2, true);
    r.last().NoMostrarACondiciones = true;
    auto serie = Preg("Serie", 46952, "Serie", tZ72PregSeriesAmbN, tZ72iValorActual);
    serie.ValorPredefinit = L("A");
    r << serie;
    r << Data("Fecha_Inicial", 46953, "Desde fecha", QDate(kdvendes::Exercici(th), 1, 1))
      << Data("Fecha_Final", 46954, "Hasta fecha", kdvendes::DataTreball(), 403);
    auto client = Preg("NumeroCliente", 46955, "Cliente", tZ72PregKDCLI, tZ72iTodos);
    client.FormulaEnabled = client.FormulaVisible = L("(Orden.ItemIndex<>2)");
    r << client;
    auto dep = Preg("NumeroDepartamento", 46956, "Departamento", tZ72PregKDDepartament, tZ72iTodos);
    dep.FormulaEnabled = L("(Orden.ItemIndex=1)");
    dep.FormulaVisible = L("(Orden.ItemIndex<>2)");
    r << dep;
    auto ven = Preg("NumeroVendedor", 46971, "Vendedor", tZ72PregKDVEN, tZ72iTodos);
    ven.FormulaEnabled = ven.FormulaVisible = L("(Orden.ItemIndex=2)");
    r << ven;
    auto sel = Radio("Seleccionar", 46958, "Seleccionar$Facturas$Clientes", "0$1", 2, false);
    sel.NoMostrarACondiciones = true;
    sel.FormulaEnabled = sel.FormulaVisible = L("(Orden.ItemIndex=2)");
    r << sel;
    auto totals = Casella("Solo_Totales", 46959, "Solo totales");
    totals.FormulaEnabled = L("(Orden.ItemIndex<>2) or (Seleccionar.ItemIndex=0)");
    r << totals;
    r << NomLlistat(tKDDIVE_B::FormulaNomFormat(kdvendes::CodiProducteFormats()));
    return r;
}

bool TKDDIVEF::Previ(tLLComponent& c) { return tKDDIVE_B::Previ(c); }

// --- Agent commissions ---------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDDVCOF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions&)
{
    tZ72DadesDeThread* th = parThread != nullptr ? parThread : Principal();
    const int any = kdvendes::Exercici(th);
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(47070, "Comisiones de vendedores");
    r << Radio("Datos", 47051, "Datos$Facturas$Facturas cobradas", "0$1", 2, false);
    auto serie = Preg("Serie", 47052, "Serie", tZ72PregSeriesAmbN, tZ72iValorActual);
    serie.ValorPredefinit = L("A");
    r << serie;
    r << Data("Fecha_Inicial", 47053, "Desde fecha", QDate(any, 1, 1)) << Data("Fecha_Final", 47054, "Hasta fecha", QDate(any, 12, 31), 403);
    r << Preg("NumeroVendedor", 47071, "Vendedor", tZ72PregKDVEN, tZ72iTodos);
    auto detall = Radio("Detalle", 47056, "Detalle$Por factura$Por l\u00ednea$Por factura (resumido)$Resumen por departamento",
                        "0$1$2$3", 2, true);
    detall.NoMostrarACondiciones = true;
    detall.FormulaEnabled = L("(Datos.ItemIndex=0)");
    r << detall;
    auto totals = Casella("Solo_Totales", 47057, "Solo totales");
    totals.FormulaEnabled = L("(Detalle.ItemIndex<>3)");
    r << totals;
    r << NomLlistat(tKDDVCO_B::FormulaNomFormat(kdvendes::CodiProducteFormats()));
    return r;
}

bool TKDDVCOF::Previ(tLLComponent& c) { return tKDDVCO_B::Previ(c); }

// --- Gross margin --------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDDVBBF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    if (CridatDesDelClient(c)) {
        r << Constant("DescripcionDocumento", kdvendes::Opcio(c, "TituloDocumento"))
          << Constant("Numero_Cliente", kdvendes::Opcio(c, "Numero_Cliente")) << Constant("Fecha_Inicial", kdvendes::Opcio(c, "Fecha_Inicial"))
          << Constant("Fecha_Final", kdvendes::Opcio(c, "Fecha_Final")) << Constant("CridatDesdeMantenimentCLI", L("S"))
          << Constant("{PreviewBotonDefinirListaDesactivado}", L("S"));
        r << NomLlistat(L("KDDVBB11"));
        return r;
    }
    tZ72DadesDeThread* th = parThread != nullptr ? parThread : Principal();
    const int any = kdvendes::Exercici(th);
    const auto radio = [](const char* nom, int id, const char* text, const char* valors, int item, const char* visible,
                          const char* enabled = nullptr) {
        auto q = Radio(nom, id, text, valors, 2, false);
        q.ItemIndexPredefinitRadiooCombo = item;
        if (visible != nullptr)
            q.FormulaVisible = L(visible);
        if (enabled != nullptr)
            q.FormulaEnabled = L(enabled);
        return q;
    };
    const auto import = [](const char* nom, int id, const char* text, const char* visible) {
        tZ72DialegDefObjecteFormulari q;
        q.Tipus = tZ72DialegDefTipusObjecteEdit;
        q.Name = L(nom);
        q.TexteLabelSenseTag = Tx(id, text);
        q.TipusEdit = tMoneda;
        q.Longitud = 12;
        q.LongitudDecimals = 2;
        q.AdmetBuit = true;
        q.FormulaVisible = L(visible);
        return q;
    };
    r << Titol(47000, "Margen bruto");
    auto detall = Radio("Detalle", 47001, "Detalle$Factura$Cliente$Vendedor$Departamento$Art\u00edculo$Proveedor", "F$C$V$D$A$P", 3, true);
    detall.TeValidacioEspecial = true;
    r << detall;
    auto serie = Preg("Serie", 47002, "Serie", tZ72PregSeriesAmbN, tZ72iValorActual);
    serie.ValorPredefinit = L("A");
    serie.FormulaEnabled = L("Detalle.ItemIndex<=2");
    serie.TeValidacioEspecial = true;
    r << serie;
    r << Data("Fecha_Inicial", 47003, "Desde fecha", QDate(any, 1, 1)) << Data("Fecha_Final", 47004, "Hasta fecha", QDate(any, 12, 31), 403);
    auto primer = Preg("Primer_Proveedor", 47005, "Desde proveedor", tZ72PregKDPRO, tZ72iPrimer);
    primer.FormulaVisible = L("Detalle.ItemIndex=5");
    r << primer;
    r << radio("Tipo_Factura_Vendedor_Departamento_Articulo", 47006, "Tipo$L\u00edneas$General", "L$G", 1,
               "(Detalle.ItemIndex<>1) and (Detalle.ItemIndex<>5)", "(Detalle.ItemIndex=0) or (Detalle.ItemIndex=2)");
    r << radio("Tipo_Cliente", 47007, "Tipo$Por beneficio$Por ventas", "B$R", 0, "Detalle.ItemIndex=1");
    auto ultim = Preg("Ultimo_Proveedor", 47008, "Hasta proveedor", tZ72PregKDPRO, tZ72iUltim);
    ultim.FormulaVisible = L("Detalle.ItemIndex=5");
    r << ultim;
    auto client = Preg("Numero_Cliente", 47009, "Cliente", tZ72PregKDCLI, tZ72iTodos);
    client.FormulaVisible = L("Detalle.ItemIndex=0");
    r << client;
    auto venedor = Preg("Numero_Vendedor", 47010, "Vendedor", tZ72PregKDVEN, tZ72iTodos);
    venedor.FormulaVisible = L("(Detalle.ItemIndex=2) or (Detalle.ItemIndex=3)");
    r << venedor;
    r << import("Beneficio_Minimo", 47011, "Beneficio mínimo",
                "((Detalle.ItemIndex=1) or (Detalle.ItemIndex=4)) and (Tipo_Cliente.ItemIndex=0)");
    r << import("Venta_Minima", 47012, "Venta mínima", "((Detalle.ItemIndex=1) or (Detalle.ItemIndex=4)) and (Tipo_Cliente.ItemIndex=1)");
    r << radio("Orden_Cliente_Beneficio", 47013, "Orden$Cliente$Beneficio", "C$B", 0,
               "(Detalle.ItemIndex<>4) and (Tipo_Cliente.ItemIndex=0)", "Detalle.ItemIndex=1");
    r << radio("Orden_Cliente_Rappel", 47014, "Orden$Cliente$Ventas", "C$R", 0, "(Detalle.itemIndex<>4) and (Tipo_Cliente.ItemIndex=1)",
               "Detalle.ItemIndex=1");
    r << radio("Orden_Articulo", 47015, "Orden$Art\u00edculo$Beneficio", "C$B", 0, "Detalle.ItemIndex=4");
    r << Casella("Solo_Totales", 47016, "Solo totales");
    auto agrupat = Casella("Agrupado", 47017, "Agrupado");
    agrupat.FormulaEnabled = L("Detalle.ItemIndex=3");
    r << agrupat;
    r << NomLlistat(tKDDVBB_B::FormulaNomFormat());
    return r;
}

bool TKDDVBBF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    const bool fet = tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r);
    const QString nom = c != nullptr ? c->objectName() : QString();
    if (nom.compare(L("Detalle"), Qt::CaseInsensitive) == 0)
        cv.fPosaValorOpcio(L("Serie"), tKDDVBB_B::SerieDeDetall(kdvendes::Opcio(r, "Detalle")));
    else if (nom.compare(L("Serie"), Qt::CaseInsensitive) == 0)
        cv.fPosaValorOpcio(L("Fecha_Final"), DataText(tKDDVBB_B::DataFinalSerie(kdvendes::Opcio(r, "Serie"), t != nullptr ? t : Principal())));
    return fet;
}

bool TKDDVBBF::Previ(tLLComponent& c) { return tKDDVBB_B::Previ(c); }

// --- Reports still to come -----------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDInformeVendesNoDisponibleF::DefineixPreguntes(tZ72DadesDeThread*)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(0, "No disponible todav\u00eda");
    tZ72DialegDefObjecteFormulari l;
    l.Tipus = tZ72DialegDefTipusObjecteLabel;
    l.TexteLabelSenseTag = QString::fromUtf8("Este informe no est\u00e1 disponible todav\u00eda.");
    r << l;
    return r;
}

void TKDInformeVendesNoDisponibleF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista&, tZ72Opcions& o, tZ72Printer*, QIODevice*,
                                                               dal::Connection*, QPainter*)
{
    o.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
    MostraMissatge(QString::fromUtf8("No disponible todav\u00eda."), mtInformation, mbOK, 0, DonaNomPrograma(), bdAceptar);
}

bool tKDLISRDefProgramablesUsuarioVentas::Previ(tLLComponent& c)
{
    tZ72LISRDefProgramablesUsuari::Previ(c);
    return true;
}

// --- The group -----------------------------------------------------------------------------------

tZ72PropietatsGrupLlistes tKDVentasInformesDEFF::DefineixPropietatsGrupLlistes()
{
    tZ72PropietatsGrupLlistes p;
    p.NumTagMenu = OperacioInformesVendes;
    p.NumTagCaption = 46600;
    p.NumTagProgramables = 46604;
    p.Color = ColorInformesVendes;
    p.TagLlistaPredefinida = 46900;
    p.TagMantenimentAssociat = 21056;
    return p;
}

tZ72ArrayDefLlistesFixes tKDVentasInformesDEFF::DefineixArrayLlistesFixes()
{
    // A report whose class this build lacks stands as a report that says it is not available yet.
    const auto fixa = [](const char* classe, int tag, int ajuda) -> tZ72DefLlistaFixa {
        const QString nom = L(classe);
        return {BuscaClasseLlista(nom).EsBuida() ? L("TKDInformeVendesNoDisponibleF") : nom, tag, ajuda, {}};
    };
    return {fixa("TKDVELPF", 46650, 5210), fixa("TKDVELCF", 46700, 5220), fixa("TKDVEAPF", 46850, 5250),
            fixa("TKDEAVCF", 46900, 5260), fixa("TKDDIVEF", 46950, 5270), fixa("TKDDVBBF", 47000, 5280),
            fixa("TKDDVCOF", 47070, 5290)};
}

tZ72ArrayDefLlistesUsuari tKDVentasInformesDEFF::DefineixArrayLlistesUsuari()
{
    return {{L("tKDLISRDefProgramablesUsuarioVentas"), L("DVE"), 46601, false}};
}

tZ72ArrayDefGraficsUsuari tKDVentasInformesDEFF::DefineixArrayGraficsUsuari() { return {{L("DVE"), 46603}}; }

void RegistraInformesVendes()
{
    RegistraClasseLlista(ClasseLlista<TKDDIVEF>());
    RegistraClasseLlista(ClasseLlista<TKDDVCOF>());
    RegistraClasseLlista(ClasseLlista<TKDDVBBF>());
    RegistraClasseLlista(ClasseLlista<TKDInformeVendesNoDisponibleF>());
    RegistraClasseLlista(ClasseLlista<tKDLISRDefProgramablesUsuarioVentas>());
}

tZ72ClasseLlistDEFF ClasseInformesVendes()
{
    return [] { return std::unique_ptr<tZ72LlistDEFF>(new tKDVentasInformesDEFF); };
}

void MostraInformesVendes()
{
    RegistraInformesVendes();
    TZ72LLISTF::MostraGrupLlistes(ClasseInformesVendes()());
}

tZ72Opcions OpcionsDiariVendesClient(const QString& parClient, const QString& parNomClient)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CridatDesdeMantenimentCLI"), L("S"));
    o.fPosaValorOpcio(L("NumeroCliente"), parClient.trimmed());
    o.fPosaValorOpcio(L("TituloDocumento"), Tx(46950, "Diario de ventas") + L(" ") + parNomClient.trimmed());
    o.fPosaValorOpcio(L("{PreviewDirecto}"), L("S"));
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(46950, "Diario de ventas"));
    return o;
}

void MostraDiariVendesClient(const QString& parClient, const QString& parNomClient)
{
    RegistraInformesVendes();
    MostraLlistat(ClasseLlista<TKDDIVEF>(), OperacioInformesVendes, 5270, OpcionsDiariVendesClient(parClient, parNomClient));
}

tZ72Opcions OpcionsMargeBrutClient(const QString& parClient, const QString& parNomClient)
{
    const int any = kdvendes::Exercici(Principal());
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CridatDesdeMantenimentCLI"), L("S"));
    o.fPosaValorOpcio(L("Numero_Cliente"), parClient.trimmed());
    o.fPosaValorOpcio(L("Fecha_Inicial"), DataText(QDate(any, 1, 1)));
    o.fPosaValorOpcio(L("Fecha_Final"), DataText(QDate(any, 12, 31)));
    o.fPosaValorOpcio(L("TituloDocumento"), Tx(47000, "Margen bruto") + L(" ") + parNomClient.trimmed());
    o.fPosaValorOpcio(L("{PreviewDirecto}"), L("S"));
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(47000, "Margen bruto"));
    return o;
}

void MostraMargeBrutClient(const QString& parClient, const QString& parNomClient)
{
    RegistraInformesVendes();
    MostraLlistat(ClasseLlista<TKDDVBBF>(), OperacioInformesVendes, 5280, OpcionsMargeBrutClient(parClient, parNomClient));
}
