/*
 * Defines the two reservation reports, their question forms and the group that offers them, and
 * opens them. The day list has two ways in: from the report group it asks for date and service,
 * while MostraLlistaReservesDia passes both as options and the form only shows them. Both ways use
 * the same field names, so ExecutaDocumentSenseOpEnPro can turn the service into an SQL condition
 * without knowing which was used. The functions that open a window register the report classes
 * first.
 */
#include "VQ.Reserves.Informes.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"

namespace {

QString L(const char* t)
{
    return QString::fromLatin1(t);
}
// The reserve text is read as UTF-8 because it can hold accents, as in "Reservas del día"; L is
// enough for the plain ASCII names.
QString Tx(int id, const char* reserva)
{
    return TextIdiomaOReserva(id, QString::fromUtf8(reserva));
}

// Purple, the reservations' colour.
constexpr TColor ColorReserves = 0x800080;

tZ72DialegDefObjecteFormulari Titol(const QString& text)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteTitol;
    q.TexteLabelSenseTag = text;
    q.Color = ColorReserves;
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
tZ72DialegDefObjecteFormulari NomLlistat(const char* nom)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    q.CalculNomInforme = L(nom);
    return q;
}
// The field may be left empty, so whatever uses the date must cope with having none.
tZ72DialegDefObjecteFormulari Data(const char* nom, int id, const char* text, const QDate& defecte)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteEdit;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.TipusEdit = tData;
    q.Longitud = 8;
    q.LongitudMaxima = 8;
    q.AdmetBuit = true;
    q.ValorPredefinit = defecte;
    return q;
}

// Without a thread, or when its user date is not valid, the system's current date is used.
QDate DataTreball(tZ72DadesDeThread* parThread)
{
    const QDate d = parThread ? parThread->DataUsuari().date() : QDate();
    return d.isValid() ? d : QDate::currentDate();
}

QStringList NomsServeis()
{
    return NomsServeisReserves();
}

}  // namespace

// Always returns exactly two names, which lets the form below index 0 and 1 unchecked. The text is
// split at the bar; if either half is missing or blank both defaults are used, so a translated
// name is never mixed with a default one. Parts after the second are ignored.
QStringList NomsServeisReserves()
{
    const QStringList s = Idioma().LlegeixTextiHint(50104, false).split(u'|');
    if (s.size() < 2 || s[0].trimmed().isEmpty() || s[1].trimmed().isEmpty())
        return {QStringLiteral("Almuerzo"), QStringLiteral("Cena")};
    return {s[0].trimmed(), s[1].trimmed()};
}

// "1" selects the rows with 'A' and "2" those with 'C'. Anything else, including an empty text,
// gives a condition that is always true, so the SQL stays valid without a filter. The received
// text itself never enters the expression.
QString ExpressioServeiReserves(const QString& parServei)
{
    const QString s = parServei.trimmed();
    if (s == QLatin1String("1"))
        return L("(R_SERVICIO = 'A')");
    if (s == QLatin1String("2"))
        return L("(R_SERVICIO = 'C')");
    return L("(1=1)");
}

tZ72LisrDefArrayObjecteFormulari TVQRELGF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    // This option is set by MostraLlistaReservesDia. In this mode nothing is asked: the date and
    // service are shown in a rectangle and handed on as constants.
    if (c.fBuscaValorOpcio(L("CridatDesdeMantenimentREM")).toString() == QLatin1String("S")) {
        const QDate data = c.fBuscaValorOpcio(L("Data")).toDate();
        const int servei = c.fBuscaValorOpcio(L("Servei")).toInt();
        tZ72DialegDefObjecteFormulari info;
        info.Tipus = tZ72DialegDefTipusObjecteRectangleAmbInfo;
        info.TexteLabelSenseTag = Tx(50134, "Reservas del día") + u' ' + data.toString(QStringLiteral("dd/MM/yy")) +
                                  u'\r' + NomsServeis().value(servei == 1 ? 0 : 1);
        info.Color = ColorReserves;
        r << info;
        r << Titol(c.fBuscaValorOpcio(L("TitolDocument")).toString());
        // Same names as the fields of the interactive form, and the service goes as text, since
        // ExpressioServeiReserves compares it with "1" and "2".
        r << Constant("Fecha", data) << Constant("Servicio", QString::number(servei));
        r << NomLlistat("VQRELG");
        return r;
    }
    r << Titol(Tx(51300, "Lista de Reservas"));
    r << Data("Fecha", 51301, "Fecha", DataTreball(parThread));
    tZ72DialegDefObjecteFormulari servei;
    servei.Tipus = tZ72DialegDefTipusObjecteCombo;
    servei.Name = L("Servicio");
    const QStringList noms = NomsServeis();
    servei.TexteLabelSenseTag = Tx(51302, "Servicio") + u'$' + Tx(51303, "Todos") + u'$' + noms[0] + u'$' + noms[1];
    servei.ValorsResultatRadiooCombo = L("0$1$2");
    servei.ItemIndexPredefinitRadiooCombo = 0;
    servei.Longitud = 20;
    r << servei;
    r << NomLlistat("VQRELG");
    return r;
}

void TVQRELGF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s,
                                           dal::Connection* cn, QPainter* cv)
{
    // Has to be in the options before the base class runs, as they are passed on to it.
    o.fPosaValorOpcio(L("Expresion_Servicio"), ExpressioServeiReserves(o.fBuscaValorOpcio(L("Servicio")).toString()));
    for (const char* v : {"PRWHRES_FECHA", "PRWHRES_SERVICIO", "PRWHRES_NUM_CLI", "PRWHRES_NOM_CLI", "PRWHRES_PERSONAS",
                          "PRWHRES_NUM_MESA", "PRWHRES_HORA", "PRWHRES_OBSERVAC"})
        if (!o.ExisteixOpcio(L(v)))
            o.fPosaValorOpcio(L(v), QString());
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

tZ72LisrDefArrayObjecteFormulari TVQREPCF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(Tx(51650, "Resumen de Reservas por Fechas"));
    r << Data("Fecha_Inicial", 51651, "Fecha inicial", DataTreball(parThread));
    // Six days after the first date, so the proposed range covers seven days counting both ends.
    auto fi = Data("Fecha_Final", 51652, "Fecha final", DataTreball(parThread).addDays(6));
    fi.JuntAmbObjecteAnterior = true;
    fi.CoordenadaX = 403;
    r << fi;
    r << Constant("PRWHRES_FECHA", QString());
    r << NomLlistat("VQREPC");
    return r;
}

tZ72PropietatsGrupLlistes TVQRESInformesDEFF::DefineixPropietatsGrupLlistes()
{
    tZ72PropietatsGrupLlistes p;
    p.NumTagMenu = 50016;
    p.NumTagCaption = 50250;
    p.NumTagProgramables = 50251;
    p.Color = ColorReserves;
    // The same tag that DefineixArrayLlistesFixes gives to TVQRELGF, which makes the day list the
    // predefined one; the two numbers must change together.
    p.TagLlistaPredefinida = 50252;
    p.TagMantenimentAssociat = 50001;
    return p;
}

tZ72ArrayDefLlistesFixes TVQRESInformesDEFF::DefineixArrayLlistesFixes()
{
    // The classes are named by text here, so these names must match the ones
    // RegistraInformesReserves looks up, or the group would list a class that is not registered.
    return {{L("TVQRELGF"), 50252, 8110, {}}, {L("TVQREPCF"), 50253, 8120, {}}};
}

tZ72ArrayDefLlistesUsuari TVQRESInformesDEFF::DefineixArrayLlistesUsuari() { return {}; }
tZ72ArrayDefGraficsUsuari TVQRESInformesDEFF::DefineixArrayGraficsUsuari() { return {}; }

// Each class is looked up before it is registered, so this can be called on every opening without
// registering one twice.
void RegistraInformesReserves()
{
    if (BuscaClasseLlista(L("TVQRELGF")).EsBuida())
        RegistraClasseLlista(ClasseLlista<TVQRELGF>());
    if (BuscaClasseLlista(L("TVQREPCF")).EsBuida())
        RegistraClasseLlista(ClasseLlista<TVQREPCF>());
}

// Returns a factory and not an object: every call of it creates a new definition, owned by the
// caller through the unique_ptr.
tZ72ClasseLlistDEFF ClasseInformesReserves()
{
    return [] { return std::unique_ptr<tZ72LlistDEFF>(new TVQRESInformesDEFF); };
}

void MostraInformesReserves()
{
    RegistraInformesReserves();
    // The first pair of parentheses obtains the factory and the second runs it, so each opening
    // gets its own definition.
    TZ72LLISTF::MostraGrupLlistes(ClasseInformesReserves()());
}

// The option names set here are the ones TVQRELGF::DefineixPreguntes reads; renaming one on a
// single side would lose its value or bring back the questions.
void MostraLlistaReservesDia(const QDate& parData, int parServei, bool parDirecta)
{
    RegistraInformesReserves();
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CridatDesdeMantenimentREM"), L("S"));
    o.fPosaValorOpcio(L("TitolDocument"), Tx(50135, "Lista de reservas"));
    o.fPosaValorOpcio(L("Data"), parData);
    o.fPosaValorOpcio(L("Servei"), parServei);
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(50135, "Lista de reservas"));
    // Left out altogether, not set to another value, when direct printing is not wanted.
    if (parDirecta)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    MostraLlistat(ClasseLlista<TVQRELGF>(), 50100, 7100, o);
}
