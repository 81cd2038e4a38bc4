/*
 * Holds the rules of the document window as free functions that take side, document type, field
 * texts and options and hand back a value, so the window decides by asking and applies the answer
 * itself. Side and type meet in one constant table, from which channel codes, access rights and
 * tab captions are looked up in both directions. The header layout builds on the same lookups and
 * on the rules for which control is active and when the party's details show. Further down come
 * the rules for editing cells, keys, paging, stock warnings, VAT keys and footer titles. Nothing
 * is kept between calls: the functions that need the company database get it through the thread
 * context passed in, and text caches belong to the caller.
 */
#include "KD.Operacions.Vendes.Regles.h"

#include <algorithm>

#include "KD.Defs.LiniesDocument.h"
#include "KD.Defs.PeuFactura.h"
#include "KD.Defs.ReixaLinies.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

namespace kdvecl {

namespace {

// One document type with its sale and purchase values side by side. An empty channel or a 0 means
// that side has no such value, as on the purchase side of templates. Defecte is plain Latin-1
// text, the caption used without a text number.
struct DefTipus {
    tTipusDocument Tipus;
    const char* CanalVenda;
    const char* CanalCompra;
    int DretVenda;
    int DretCompra;
    int TextVenda;
    int TextCompra;
    const char* Defecte;
};
// Searched by value, never indexed by the enum, so the order of the rows is free. Each channel
// code may stand only once per side, because TipusDeCanal takes the first match.
const DefTipus Tipus[] = {
    {ePlantilla, "C@", "", 39524, 0, 39711, 0, "Plantillas"},
    {ePressupost, "C0", "P0", 39525, 39520, 39712, 39716, "Presupuestos"},
    {eComanda, "C1", "P1", 39526, 39521, 39713, 39717, "Pedidos"},
    {eAlbara, "C2", "P2", 39527, 39522, 39714, 39718, "Albaranes"},
    {eFactura, "C3", "P3", 39528, 39523, 39715, 39719, "Facturas"},
};

// Answers a pointer into the constant table, valid for the whole run, or null for a type without a
// row such as eTicket; each caller has to test it.
const DefTipus* Def(tTipusDocument t)
{
    for (const DefTipus& d : Tipus)
        if (d.Tipus == t)
            return &d;
    return nullptr;
}

bool EsOcasional(const QString& parClient)
{
    // Compares text, not value: " 0 " and "-0" match, while "00" and an empty client do not.
    const QString t = parClient.trimmed();
    return t == QLatin1String("0") || t == QLatin1String("-0");
}

}  // namespace

int OperacioCostat(tEstatCompraVenda parCostat) { return parCostat == eCompra ? OperacioCompres : OperacioVendes; }

quint32 ColorSegonsEsCompraOVenda(tEstatCompraVenda parCostat) { return parCostat == eCompra ? ColorCompres : ColorVendes; }

bool TeTipus(tEstatCompraVenda parCostat, tTipusDocument parTipus)
{
    // The comparison relies on ePlantilla being the lowest document type of the enum; values below
    // it are no documents.
    if (parTipus == eTicket || parTipus < ePlantilla)
        return false;
    return parCostat == eVenda || parTipus != ePlantilla;
}

// Answers an empty text both for a type without a row and for purchase templates, so an empty
// channel must not be taken as proof of an unknown type.
QString Canal(tEstatCompraVenda parCostat, tTipusDocument parTipus)
{
    const DefTipus* d = Def(parTipus);
    if (!d)
        return {};
    return QString::fromLatin1(parCostat == eVenda ? d->CanalVenda : d->CanalCompra);
}

std::optional<tTipusDocument> TipusDeCanal(tEstatCompraVenda parCostat, const QString& parCanal)
{
    const QString c = parCanal.trimmed().toUpper();
    // Needed because the purchase channel of templates is empty in the table: without this exit, a
    // blank channel on the purchase side would match that row and come back as ePlantilla.
    if (c.isEmpty())
        return std::nullopt;
    for (const DefTipus& d : Tipus)
        if (c == QLatin1String(parCostat == eVenda ? d.CanalVenda : d.CanalCompra))
            return d.Tipus;
    return std::nullopt;
}

int DretTipus(tEstatCompraVenda parCostat, tTipusDocument parTipus)
{
    const DefTipus* d = Def(parTipus);
    if (!d)
        return 0;
    return parCostat == eVenda ? d->DretVenda : d->DretCompra;
}

// A channel of the other side finds no type and gives 0: "P1" asked on the sale side, for example.
int DretCanal(tEstatCompraVenda parCostat, const QString& parCanal)
{
    const std::optional<tTipusDocument> t = TipusDeCanal(parCostat, parCanal);
    return t ? DretTipus(parCostat, *t) : 0;
}

// The reverse of DretTipus, for both sides at once. Invoices have no case of their own: 39523 and
// 39528 reach the default together with any number that is no document right.
tTipusDocument TipusPerDretPredefinit(int parDret)
{
    switch (parDret) {
    case 39520:
    case 39525:
        return ePressupost;
    case 39521:
    case 39526:
        return eComanda;
    case 39522:
    case 39527:
        return eAlbara;
    case 39524:
        return ePlantilla;
    default:
        return eFactura;
    }
}

int TextPestanya(tEstatCompraVenda parCostat, tTipusDocument parTipus)
{
    const DefTipus* d = Def(parTipus);
    if (!d)
        return 0;
    return parCostat == eVenda ? d->TextVenda : d->TextCompra;
}

QString TextPestanyaDefecte(tTipusDocument parTipus)
{
    const DefTipus* d = Def(parTipus);
    return d ? QString::fromLatin1(d->Defecte) : QString();
}

QString SerieActual(tEstatCompraVenda parCostat, tTipusDocument parTipus, const QString& parSerie)
{
    // Invoices keep a blank series as it is; for the other types a blank one becomes "A" below. A
    // series that is not blank is returned untouched, surrounding spaces included.
    if (parTipus == eFactura)
        return parSerie;
    if (parCostat == eCompra && parTipus == ePlantilla)
        return parSerie;
    return parSerie.trimmed().isEmpty() ? QStringLiteral("A") : parSerie;
}

// Reads the number at the start of a text and ignores what follows: "  -12/B" gives -12, "7A"
// gives 7. Empty text or text that starts with something else gives 0, so a caller cannot tell
// those from a real zero.
int LlegeixEnter(const QString& parText)
{
    int i = 0;
    while (i < parText.size() && parText.at(i) == QLatin1Char(' '))
        ++i;
    bool negatiu = false;
    if (i < parText.size() && (parText.at(i) == QLatin1Char('-') || parText.at(i) == QLatin1Char('+'))) {
        negatiu = parText.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 n = 0;
    // isDigit also accepts the digits of other scripts, for which subtracting '0' would give
    // nonsense; the bound of 128 leaves only ASCII.
    while (i < parText.size() && parText.at(i).isDigit() && parText.at(i).unicode() < 128) {
        n = n * 10 + (parText.at(i).unicode() - '0');
        // Tested after each digit, so the 64-bit sum never gets near its own limit and the final
        // cast to int always fits. A number too large gives 0, not a clipped value: "2147483648"
        // reads as 0, with or without a minus sign.
        if (n > 2147483647)
            return 0;
        ++i;
    }
    return int(negatiu ? -n : n);
}

int NumeroActual(tEstatCompraVenda parCostat, tTipusDocument parTipus, const QString& parNumero)
{
    // Purchases have no templates, so -1 stands for "no number" whatever the text says.
    if (parCostat == eCompra && parTipus == ePlantilla)
        return -1;
    return LlegeixEnter(parNumero);
}

// Decides whether the values given on entry are enough to go on to a document. An empty channel,
// or a known one lacking a part its type needs, returns the entry as constructed, before Continua
// is set and with nothing copied.
tKDEntradaDocument AnalitzaEntrada(tEstatCompraVenda parCostat, const QString& parCanal, const QString& parSerie,
                                   const QString& parNumero, const QString& parNumCliPro)
{
    tKDEntradaDocument e;
    const QString canal = parCanal.trimmed().toUpper();
    if (canal.isEmpty())
        return e;
    const bool client = !parNumCliPro.trimmed().isEmpty();
    const bool numero = !parNumero.trimmed().isEmpty();
    const bool serie = !parSerie.trimmed().isEmpty();
    const std::optional<tTipusDocument> t = TipusDeCanal(parCostat, canal);
    if (t) {
        bool complet = true;
        // What each type needs: a sale template or sale quote only the channel, a purchase quote,
        // an order or a delivery note also client and number, an invoice the series too. So "C0"
        // alone goes on, while "P0" alone does not.
        switch (*t) {
        case ePlantilla:
            complet = parCostat == eVenda;
            break;
        case ePressupost:
            complet = parCostat == eVenda || (client && numero);
            break;
        case eComanda:
        case eAlbara:
            complet = client && numero;
            break;
        case eFactura:
            complet = client && serie && numero;
            break;
        default:
            complet = false;
        }
        if (!complet)
            return e;
        e.Tipus = t;
    }
    // Also reached with a channel that the side's table does not know; then Tipus stays unset
    // while the other values are still passed on, so callers must test Tipus before using it.
    e.Continua = true;
    e.Client = parNumCliPro;
    e.Serie = parSerie;
    // On the purchase side the series survives only for "P3" or when it is "_"; for the other
    // channels it is dropped, even though the caller gave one.
    if (parCostat == eCompra && canal != QLatin1String("P3") && parSerie.trimmed() != QLatin1String("_"))
        e.Serie.clear();
    // For a purchase invoice the number given goes to NumeroFCO and Numero stays as constructed.
    // Every other channel fills Numero.
    if (parCostat == eCompra && canal == QLatin1String("P3"))
        e.NumeroFCO = parNumero;
    else
        e.Numero = parNumero;
    return e;
}

bool ControlActiuPerDocument(tPosicio parPosicio, tEstatCompraVenda parCostat, tTipusDocument parTipus,
                             const QString& parClient, bool parMultiMagatzem, bool parReixaTeMagatzem)
{
    switch (parPosicio) {
    case epSerie:
        // For templates and quotes the series needs a client that reads as a nonzero number, so an
        // empty client, "0", "-0" or a code starting with a letter leaves it inactive.
        if (parTipus == ePlantilla || parTipus == ePressupost)
            return LlegeixEnter(parClient) != 0;
        return true;
    case epNumeroFCO:
    case epDataFCO:
        return parCostat == eCompra && parTipus == eFactura;
    case epDataEntrega:
        return parTipus == ePressupost || parTipus == eComanda || (parCostat == eVenda && parTipus == eAlbara);
    case epClavePlantilla:
        return parCostat == eVenda && parTipus == ePlantilla;
    case epMagatzem:
        // The header's warehouse gives way when the grid has a warehouse column, as each line then
        // carries its own.
        return parMultiMagatzem && !parReixaTeMagatzem;
    case epVenedor:
        return parCostat == eVenda;
    default:
        return true;
    }
}

// Only the occasional client ("0" or "-0") can turn this off: on invoices of both sides and on
// sale templates and quotes. Orders, delivery notes and purchase quotes still answer true for it.
bool MostraDadesCteCliPro(tEstatCompraVenda parCostat, tTipusDocument parTipus, const QString& parClient)
{
    if (!EsOcasional(parClient))
        return true;
    if (parTipus == eFactura)
        return false;
    return !(parCostat == eVenda && (parTipus == ePlantilla || parTipus == ePressupost));
}

// Works out the whole header in one go from side, type, client and options, without touching any
// widget, so it can be asked again whenever one of them changes.
tKDDisposicioCapcalera DisposicioCapcalera(tEstatCompraVenda parCostat, tTipusDocument parTipus,
                                            const QString& parClient, const tKDOpcionsCapcalera& parOpcions)
{
    tKDDisposicioCapcalera d;
    const bool venda = parCostat == eVenda;
    d.Canal = Canal(parCostat, parTipus);
    d.VeuMagatzem = parOpcions.MultiMagatzem &&
                    ControlActiuPerDocument(epMagatzem, parCostat, parTipus, parClient, parOpcions.MultiMagatzem,
                                            parOpcions.ReixaTeMagatzem);
    d.VeuDivisa = parOpcions.MultiDivisa;
    d.VeuClavePlantilla = venda && parTipus == ePlantilla;
    // Help contexts.
    struct Ajuda {
        int numero, data, dataFCO, dataEntrega, numeroFCO, clave, fcobra;
    };
    // The rows below are filled by position, in the order of the struct's fields; 0 is put where
    // the row gives no help context. On the purchase side the default row serves quotes, on the
    // sale side templates.
    Ajuda a{};
    if (!venda) {
        switch (parTipus) {
        case eFactura: a = {4122, 4113, 4120, 0, 4108, 0, 4126}; break;
        case eAlbara: a = {4109, 4114, 4121, 0, 0, 0, 4126}; break;
        case eComanda: a = {4110, 4115, 0, 4121, 0, 0, 4126}; break;
        default: a = {4111, 4116, 0, 4121, 0, 0, 4126}; break;
        }
    } else {
        switch (parTipus) {
        case eFactura: a = {4208, 4213, 0, 4221, 0, 0, 4226}; break;
        case eAlbara: a = {4209, 4214, 0, 4220, 0, 0, 4226}; break;
        case eComanda: a = {4210, 4215, 0, 4221, 0, 0, 4226}; break;
        case ePressupost: a = {4211, 4216, 0, 4221, 0, 0, 4226}; break;
        default: a = {4212, 4217, 0, 0, 0, 4222, 4227}; break;
        }
    }
    d.AjudaNumero = a.numero;
    d.AjudaData = a.data;
    d.AjudaDataFCO = a.dataFCO;
    d.AjudaDataEntrega = a.dataEntrega;
    d.AjudaNumeroFCO = a.numeroFCO;
    d.AjudaClavePlantilla = a.clave;
    d.AjudaFCobra = a.fcobra;
    d.ReiniciaIvas = parTipus != eFactura;
    d.NumeroManual = !venda && parTipus == eFactura;
    // Visible for all purchase types, although ControlActiuPerDocument makes the field active only
    // on the purchase invoice.
    d.VeuNumeroFCO = !venda;
    d.SerieAlCostatNumero = parTipus != eFactura;
    // Type by type, the numbers of the caption texts. The default row is the invoice's and also
    // takes any type without a case.
    switch (parTipus) {
    case ePlantilla:
        d.TextOperacio = 39734;
        d.TextFecha = 39789;
        d.TextSerieoNum = 39536;
        d.TextFCobro = venda ? 39731 : 39730;
        break;
    case ePressupost:
        d.TextOperacio = venda ? 39735 : (parOpcions.MultiDivisa ? 39737 : 39736);
        d.TextFecha = venda ? 39790 : 39788;
        d.TextSerieoNum = venda ? 39532 : 39533;
        d.TextFCobro = venda ? 39548 : 39730;
        break;
    case eComanda:
        d.TextOperacio = 39738;
        d.TextFecha = 39791;
        d.TextSerieoNum = 39534;
        d.TextFCobro = venda ? 39548 : 39730;
        break;
    case eAlbara:
        d.TextOperacio = 39739;
        d.TextFecha = 39792;
        d.TextSerieoNum = 39535;
        d.TextFCobro = venda ? 39548 : 39730;
        break;
    default:
        d.TextOperacio = 39740;
        d.TextFecha = 39793;
        d.TextSerieoNum = venda ? 39537 : 39538;
        d.TextFCobro = venda ? 39548 : 39730;
        break;
    }
    d.LabelNumFacActiu = parTipus == eFactura;
    const bool facturaCompra = !venda && parTipus == eFactura;
    // A sale template shows its key and a purchase invoice the FCO date, so both go without a
    // delivery date.
    d.VeuDataEntrega = !d.VeuClavePlantilla && !facturaCompra;
    // The same condition as epDataEntrega in ControlActiuPerDocument; change both together, or the
    // label and its field will disagree. On a sale invoice the date is visible but its label is
    // inactive.
    d.LabelDataEntregaActiu = parTipus == ePressupost || parTipus == eComanda || (venda && parTipus == eAlbara);
    d.VeuDataFacturaFCO = facturaCompra;
    const bool albaraVenda = venda && parTipus == eAlbara;
    d.TextDataEntrega = albaraVenda ? 39541 : 39540;
    d.DataEntregaProposaData = !albaraVenda;
    if (!venda)
        d.TextNClient = 39729;
    else
        d.TextNClient = parTipus == ePressupost && parOpcions.Preclients ? 39531 : 39530;
    d.MostraDadesCte = MostraDadesCteCliPro(parCostat, parTipus, parClient);
    return d;
}

// Accepts a charge subaccount of exactly eight ASCII digits after trimming. With the accounting
// connected, the form is all that is checked here; without it, the leading digits must fall in the
// accepted groups.
bool SubcompteCarrecValid(const QString& parSubcompte, bool parComptabilitatConnectada)
{
    const QString t = parSubcompte.trimmed();
    if (t.size() != 8)
        return false;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() >= 128)
            return false;
    if (parComptabilitatConnectada)
        return true;
    const int n = t.toInt();
    // The first one, two and three digits: 62900001 gives 6, 62 and 629, and passes through the
    // range 620 to 629. 63000000 gives 6, 63 and 630, which is in no group, and is refused. Eight
    // digits always fit an int.
    const int d1 = n / 10000000, d2 = n / 1000000, d3 = n / 100000;
    if (d1 == 2)
        return true;
    if (d2 == 61 || d2 == 64 || d2 == 65 || d2 == 66 || d2 == 68)
        return true;
    auto entre = [d3](int a, int b) { return d3 >= a && d3 <= b; };
    return entre(600, 609) || entre(620, 629) || d3 == 631 || d3 == 634 || d3 == 636 || d3 == 639 ||
           entre(670, 674) || d3 == 678 || d3 == 694 || d3 == 697 || d3 == 699 || entre(770, 774) || d3 == 778;
}

// The date rules come before the access right, so even full access cannot change a footer dated
// before the fiscal year or an invoice in a blocked month.
bool PosicioModificable(const tKDContextModificable& c)
{
    // A document without a valid date is judged as if dated today.
    const QDate data = c.DataDocument.isValid() ? c.DataDocument : c.Avui;
    if ((c.Estat == evModificant || c.Estat == evMostra) && c.Posicio == epPeu &&
        ((c.Costat == eVenda && (c.Tipus == eAlbara || c.Tipus == eFactura)) ||
         (c.Costat == eCompra && c.Tipus == eAlbara))) {
        // Only the last two digits of the fiscal year count: "2024" and "24" both give 2024, and a
        // document of 31 December 2023 is then refused. A new document (evAlta) does not pass
        // through this test.
        const int any = 2000 + c.AnyExercici.right(2).toInt();
        if (data < QDate(any, 1, 1))
            return false;
    }
    // MesBloquejat may be left empty; then no month counts as blocked.
    if (c.Tipus == eFactura && c.Estat != evBuit && c.MesBloquejat && c.MesBloquejat(data))
        return false;
    return c.Acces == AcTotal || (c.Acces == AcNomesAlta && c.Estat == evAlta);
}

tPosicio PosicioDeColumna(int parSlot)
{
    // Indexed by slot, so the entries must follow the order of the kdc column constants; one
    // inserted out of place shifts all that follow. Too few entries would still compile and leave
    // the last slots at the enum's zero value. Slots without a position of their own share
    // epGridImport, which is also the answer for a slot out of range.
    static const tPosicio posicions[kdNumColumnesLinia] = {
        epGridCodi, epGridDescripcio, epGridIVA, epGridDte, epGridQuantitat, epGridPreu, epGridImport, epGridImport,
        epGridImport, epGridImport, epGridRefproveidor, epGridNumFab, epGridValor, epGridUnitats, epGridConfig12,
        epGridNumeroDoc, epGridData, epGridNumMagatzem, epGridCaixes, epGridConfig1, epGridConfig2,
        epGridSubCarnicsoBegudesEnsucrades, epGridMultiDPreu, epGridMultiDValor, epGridPuntVerd, epGridPartida,
        epGridImport, epGridDataPartida, epGridPreuNet, epGridImport, epGridImport, epGridImport,
    };
    if (parSlot < 0 || parSlot >= kdNumColumnesLinia)
        return epGridImport;
    return posicions[parSlot];
}

// Answers true or false for the columns it rules on, and nothing where it has no say, which
// includes a description without "_". A price of "12" gives true under code "0" and false under
// code "A1".
std::optional<bool> ParadaAutoIncrementa(int parSlot, const QString& parCodi, const QString& parTextCella)
{
    const bool lliure = parCodi.trimmed() == QLatin1String("0");
    // Exactly one space is the marker and differs from an empty cell, so the cell text must arrive
    // untrimmed.
    const bool marca = parTextCella == QLatin1String(" ");
    switch (parSlot) {
    case kdcDescripcio:
        if (parTextCella.contains(QLatin1Char('_')))
            return true;
        return std::nullopt;
    case kdcTipusIva:
        return lliure;
    case kdcDto:
        return marca;
    case kdcPreu:
        return lliure || marca;
    default:
        return std::nullopt;
    }
}

tKDTextEditor TextEditorCella(int parSlot, const QString& parText)
{
    tKDTextEditor e;
    // The one-space marker is shown as an empty editor, so that the user does not type behind an
    // invisible character.
    e.Text = parText == QLatin1String(" ") ? QString() : parText;
    if (parSlot == kdcDescripcio) {
        // The first "_" marks the place to fill in: it becomes a space and the cursor goes there,
        // so "Tub_mm" opens as "Tub mm" with the cursor at 3. Later underscores stay in the text.
        const int i = e.Text.indexOf(QLatin1Char('_'));
        if (i >= 0) {
            e.Text = (e.Text.left(i) + QLatin1Char(' ') + e.Text.mid(i + 1)).left(1000);
            e.Cursor = i;
        }
    }
    return e;
}

int LongitudMaximaCella(int parSlot, bool parDescripcioLlarga)
{
    Q_UNUSED(parDescripcioLlarga);
    // A long description is kept as a description and a continuation line of its own; either way
    // one cell never holds more than the stored line's 60 characters.
    if (parSlot == kdcDescripcio)
        return LongitudDescripcio;
    return 0;
}

// The article's own minimum counts only on a sale order, and a zero there means none is set; in
// all other cases the answer is 1.
Money DonaComandaMinima(tEstatCompraVenda parCostat, tTipusDocument parTipus, Money parMinimArticle)
{
    if (parCostat == eVenda && parTipus == eComanda && !parMinimArticle.isZero())
        return parMinimArticle;
    return Money::fromInteger(1);
}

tKDEstilAtribut EstilPerAtribut(const QString& parAtribut)
{
    const QString a = parAtribut.trimmed().toUpper();
    tKDEstilAtribut e;
    e.Negreta = a == QLatin1String("N") || a == QLatin1String("X");
    e.Subratllat = a == QLatin1String("S") || a == QLatin1String("X");
    return e;
}

// A failed query and an unknown article look the same to the caller: Trobat is not set and the
// values stay as constructed. Only the stock on hand is rounded to the quantity decimals; the
// pending amounts are passed as stored, with null read as 0.
tKDEstocArticle LlegeixEstocArticle(tZ72DadesDeThread& parContext, const QString& parCodi, int parDecimalsQuantitat)
{
    tKDEstocArticle e;
    dal::Query q(parContext.ConnexioEmpresa(),
                 QStringLiteral("SELECT A_UBICACIO, COALESCE(A_EXISTEN,0), COALESCE(A_SAL_PEND,0), COALESCE(A_ENT_PEND,0) "
                                "FROM KDART WHERE A_CODIGO=:pCODIGO"));
    q.SetParam(QStringLiteral("pCODIGO"), parCodi.trimmed());
    if (!q.Open() || q.Eof())
        return e;
    e.Trobat = true;
    e.Ubicacio = q.Value(0).toString();
    e.Existencies = ArrodoneixMoneda(parDecimalsQuantitat, VariantAMoneda(q.Value(1)));
    e.SortidesPend = VariantAMoneda(q.Value(2));
    e.EntradesPend = VariantAMoneda(q.Value(3));
    q.Close();
    return e;
}

// Compares a line's new quantity with the stock and fills the figures for the warning. Returning
// early leaves Avisa unset, which is the answer for purchases, templates, quotes, free lines and
// articles exempt from control.
tKDAvisStock AvaluaAvisStock(tEstatCompraVenda parCostat, tTipusDocument parTipus, const QString& parCodi,
                             Money parAnterior, Money parNova, Money parEstoc, const tKDEstocArticle& parArticle,
                             const QVariant& parControlVendes)
{
    tKDAvisStock a;
    const QString codi = parCodi.trimmed();
    if (parCostat != eVenda || (parTipus != eComanda && parTipus != eAlbara && parTipus != eFactura) ||
        codi.isEmpty() || codi == QLatin1String("0"))
        return a;
    if (parArticle.Ubicacio == QLatin1String("00000") || parArticle.Ubicacio == QLatin1String("00 00"))
        return a;
    // Only an explicit "N" switches the control off; null or any other value leaves it on.
    if (!parControlVendes.isNull() && parControlVendes.toString().trimmed().toUpper() == QLatin1String("N"))
        return a;
    // Silence needs both conditions: pending outputs covered by the stock on hand, and stock not
    // negative once the old quantity is given back and the new one taken. With old 2, stock 5 and
    // new 8 the rest is -1, so it warns.
    if (parArticle.SortidesPend <= parArticle.Existencies && parAnterior + parEstoc - parNova >= Money())
        return a;
    // The line's old quantity must not count against itself. An order's is taken off the pending
    // outputs; that of a delivery note or invoice is added back to the stock. With 10 on hand, 4
    // pending and an old quantity of 3, an order shows real 10 and a delivery note real 13, and
    // both show 9 available.
    const Money g = parTipus == eComanda ? Money() : parAnterior;
    const Money h = parTipus == eComanda ? -parAnterior : Money();
    a.Avisa = true;
    a.Real = parArticle.Existencies + g;
    a.Disponible = (parArticle.Existencies + g) - (parArticle.SortidesPend + h);
    a.Pendent = parArticle.EntradesPend;
    return a;
}

// The first six positions accumulate from the width of the code column: 80 gives 84, 205, 331,
// 473, 628 and 783. The last is not part of that sum but a negative value made from the scroll
// bar's width: 17 gives -19.
std::array<int, 7> SeparadorsPeu(int parAmpladaCodi, int parAmpladaScroll)
{
    std::array<int, 7> s{};
    s[0] = parAmpladaCodi + 4;
    s[1] = s[0] + 121;
    s[2] = s[1] + 126;
    s[3] = s[2] + 142;
    s[4] = s[3] + 155;
    s[5] = s[4] + 155;
    s[6] = -parAmpladaScroll - 2;
    return s;
}


// --- Keys of the window -----------------------------------------------------------------------------

tKDAccioTecla AccioTecla(int parTecla, Qt::KeyboardModifiers parModificadors, const tKDContextTecla& c)
{
    // The same key means different things by position, so each case tests the position first; a
    // key with no match answers Cap and is left to whoever asked.
    switch (parTecla) {
    case Qt::Key_PageDown:
        if (c.Posicio == epPeu && c.Costat == eCompra && c.Tipus == eAlbara)
            return tKDAccioTecla::Boto2LinE;
        // On the code column Page Down acts only from the last row while quantity and price are
        // still empty; elsewhere it stays free for paging.
        if (c.Posicio == epGridCodi && c.UltimaFila && c.QuantitatBuida && c.PreuBuit)
            return tKDAccioTecla::Boto2LinE;
        if (c.Posicio == epGridDescripcio && c.CodiBuit)
            return tKDAccioTecla::Boto2LinE;
        return tKDAccioTecla::Cap;
    case Qt::Key_PageUp:
        if (c.Posicio == epGridCodi && c.Costat == eVenda && c.Tipus == eComanda && c.UltimaFila && c.FilaBuida &&
            !c.Preclient)
            return tKDAccioTecla::Boto2LinD;
        return tKDAccioTecla::Cap;
    case Qt::Key_Insert:
        // Shift, Control or Alt cancels the action, but other modifiers, such as the keypad's, do
        // not. Without selected rows it takes an empty row with the editor open.
        if (!(parModificadors & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) &&
            c.Posicio == epGridCodi && (c.SeleccionantFiles || (c.FilaBuida && c.EditorVisible)))
            return tKDAccioTecla::BotoINS;
        return tKDAccioTecla::Cap;
    default:
        return tKDAccioTecla::Cap;
    }
}

bool FilaReixaBuida(const std::function<std::optional<QString>(int parSlot)>& parText)
{
    // In these columns a zero such as "0" counts as empty; in the others any text that is not
    // blank makes the row filled.
    static const int numeriques[] = {kdcDto, kdcQuantitat, kdcPreu, kdcImport, kdcComissio, kdcBenefici,
                                     kdcResultatFormula, kdcQuantitatFormula, kdcCaixes, kdcImpostEspecial,
                                     kdcImportVariable1, kdcValorVariable2, kdcImportVariable2, kdcPreuAmbDescompte};
    for (int slot = 0; slot < kdNumColumnesLinia; ++slot) {
        // Document number and line date do not count, so a row that holds nothing else is still
        // empty.
        if (slot == kdcNumAlbara || slot == kdcDataLinia)
            continue;
        const std::optional<QString> text = parText(slot);
        if (!text || text->trimmed().isEmpty())
            continue;
        if (std::find(std::begin(numeriques), std::end(numeriques), slot) != std::end(numeriques)) {
            if (!TextAMoneda(text->trimmed()).isZero())
                return false;
            continue;
        }
        return false;
    }
    return true;
}

// Works out the new top row for a page move. With 100 rows and 20 visible, going down from 30
// gives 50, and from 70 gives 80, where the last page begins; going up from 50 gives 30 and from
// 15 gives 0.
int FilaSuperiorPagina(bool parAvall, int parFilaSuperior, int parFilesVisibles, int parFiles)
{
    if (!parAvall)
        return parFilaSuperior > parFilesVisibles ? parFilaSuperior - parFilesVisibles : 0;
    if (parFiles - 2 * parFilesVisibles >= parFilaSuperior)
        return parFilaSuperior + parFilesVisibles;
    if (parFilesVisibles < parFiles)
        return parFiles - parFilesVisibles;
    return 1;
}

// At the start of the text there is nothing before the cursor to delete; a fully selected text
// counts the same.
bool RetrocesSurtDelCamp(int parCursor, bool parTotSeleccionat) { return parCursor == 0 || parTotSeleccionat; }

// --- Line VAT key, levies and green dot -------------------------------------------------------------

QString DonaIvaArticle(tZ72DadesDeThread& parContext, tEstatCompraVenda parCostat, const QString& parCodi,
                       const QString& parClasseIva)
{
    QString codi = parCodi.trimmed();
    // The type and section used for a blank code or "0", which are not looked up in the article
    // table.
    int tipus = 1;
    int seccio = 0;
    if (!codi.isEmpty() && codi != QLatin1String("0")) {
        dal::Query q(parContext.ConnexioEmpresa(),
                     QStringLiteral("SELECT A_CODIGO, COALESCE(A_TIPO_IVA,0), COALESCE(A_SECCION,0) FROM KDART "
                                    "WHERE A_CODIGO=:pCODIGO"));
        q.SetParam(QStringLiteral("pCODIGO"), codi);
        if (q.Open() && !q.Eof()) {
            // The code as stored replaces the one given, so the class rule below works with the
            // article's own spelling.
            codi = q.Value(0).toString().trimmed();
            tipus = q.Value(1).toInt();
            seccio = q.Value(2).toInt();
        } else {
            // An unknown article has no VAT key of its own.
            codi.clear();
            tipus = 0;
        }
    }
    // The type's number is put in first, so the result already holds a key when the class rule
    // receives it.
    QString resultat = QString::number(tipus);
    DonaIvaCorresponentClasse(parCostat == eVenda ? QStringLiteral("C") : QStringLiteral("P"), parClasseIva, codi,
                              tipus, seccio, resultat, &parContext);
    return resultat;
}

bool PendentCrearArticleCanonDigital(tZ72DadesDeThread& parContext, tEstatCompraVenda parCostat,
                                     const QString& parPrograma)
{
    // The cheap tests come first, so the article table is queried only for a sale with the levy
    // on.
    if (parCostat != eVenda || parPrograma == QLatin1String("QUORVA") || !CanonDigitalActiu(&parContext))
        return false;
    dal::Query q(parContext.ConnexioEmpresa(), QStringLiteral("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='CANON_DIG'"));
    // A failed query answers false: the article is reported as pending only when the count was
    // really read and is zero.
    return q.Open() && !q.Eof() && q.Value(0).toInt() == 0;
}

// Loads both texts once into strings the caller keeps. The first one alone tells whether that has
// been done, so the two must be kept and cleared together.
void CarregaTextsPuntVerd(QString& parIdioma1, QString& parIdioma2, const std::function<QString(int parIdioma)>& parLlegeix)
{
    if (!parIdioma1.isEmpty())
        return;
    for (auto [idioma, text] : {std::pair<int, QString*>{1, &parIdioma1}, {2, &parIdioma2}}) {
        *text = parLlegeix(idioma);
        // A text that does not exist is stored as a single null character, so the string is no
        // longer empty and the next call does not read it again. Whoever shows the text must treat
        // that character as no text.
        if (text->isEmpty())
            *text = QString(QChar(0));
    }
}

// --- Footer titles by party -------------------------------------------------------------------------

tKDTitolsPeu TitolsPeu(tEstatCompraVenda parCostat, const tZ72Opcions& parParticipant, int parNumero,
                       Money parProntPagament, Money parGeneral, const QString& parTextIva)
{
    tKDTitolsPeu t;
    const bool venda = parCostat == eVenda;
    // A sale without a party leaves the titles as constructed, and CanviaIva tells the caller to
    // keep the VAT title it has.
    if (venda && parParticipant.Count() == 0) {
        t.CanviaIva = false;
        return t;
    }
    // Under tariff "5" the general discount is shown as zero; the prompt payment discount is still
    // shown.
    const bool tarifa5 = venda && parParticipant.fBuscaValorOpcio(QStringLiteral("C_TARIFA")).toString().trimmed() ==
                                      QLatin1String("5");
    FormataPercentatge(true, 0, t.Dto, tarifa5 ? Money() : parGeneral, parProntPagament);
    // Only purchases get here without a party, since sales have already returned: the VAT title is
    // then the text passed in, and REQ stays unset.
    if (parParticipant.Count() == 0) {
        t.IVA = parTextIva;
        return t;
    }
    // The two calls below take a client and a supplier; the side not in use gets these empty
    // options.
    const tZ72Opcions buit;
    TextRetencioIva(venda, venda ? parParticipant : buit, venda ? buit : parParticipant, true, 0, parNumero, false, t.REQ);
    TextClasseIva(venda, venda ? parParticipant : buit, venda ? buit : parParticipant, true, 0, parNumero, false, t.IVA);
    return t;
}

}  // namespace kdvecl
