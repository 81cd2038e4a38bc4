/*
 * Builds the question dialogs of the receipt reports and turns their answers into the options the
 * report engine prints with. In a report class, DefineixPreguntes lists the prompts and ends with
 * the entry that chooses the printed format, NotificacioCanviPregunta reacts to a changed answer,
 * and ExecutaDocumentSenseOpEnPro completes the options before the base class prints. The Mostra
 * functions at the end open a report with options already filled in, which DefineixPreguntes reads
 * to skip or fix questions. Nothing but option names ties these steps together, so a name has to
 * be spelt alike where it is written and where it is read. The classes are registered by name
 * before the group of reports is shown, because the group lists them by that name.
 */
#include "KD.Informes.Cobraments.h"

#include "KD.Informes.Cobraments.KDCBIR_B.h"
#include "KD.Informes.Cobraments.Llistes_B.h"
#include "KD.Informes.Preguntes.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Core.Data.h"

namespace {

// For option names, formulas and other plain ASCII literals. Accented wording has to go through
// Tx, which reads its reserve text as UTF-8; the same bytes read here as Latin-1 would come out
// garbled.
QString L(const char* t) { return QString::fromLatin1(t); }
QString Tx(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }
// Trimmed, so an answer made only of blanks counts as empty in the tests below.
QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString().trimmed(); }
// An invalid date gives an empty text, which leaves the date prompt blank. The year has two
// digits, one of the forms DataRespostaRebuts reads back.
QString DataText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString(); }

// Accepts a null control, and ignores case because control names are compared without regard to
// it. The handlers below use it to find out which prompt has changed.
bool EsControl(QWidget* c, const char* nom) { return c != nullptr && c->objectName().compare(L(nom), Qt::CaseInsensitive) == 0; }

tZ72DialegDefObjecteFormulari Titol(int id, const char* text) { return kdpreguntes::Titol(id, text, ColorInformesCobraments); }
tZ72DialegDefObjecteFormulari Info(const QString& text) { return kdpreguntes::Rectangle(text, ColorInformesCobraments); }
using kdpreguntes::Constant;
using kdpreguntes::NomLlistat;
tZ72DialegDefObjecteFormulari Preg(const char* nom, int id, const char* text, tZ72PregTipus tipus, tZ72TipusInicialitzacio ini)
{
    return kdpreguntes::Preg(nom, Tx(id, text), tipus, ini);
}
// Edit box that may be left empty. The same length serves as the width shown and as the most
// characters accepted, so a caller that needs them to differ has to change one afterwards. An id
// of 0 leaves the box without a label.
tZ72DialegDefObjecteFormulari Edit(const char* nom, int id, const char* text, tZ72TipusDada tipus, int longitud)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteEdit;
    q.Name = L(nom);
    q.TexteLabelSenseTag = id != 0 ? Tx(id, text) : QString();
    q.TipusEdit = tipus;
    q.Longitud = longitud;
    q.LongitudMaxima = longitud;
    q.AdmetBuit = true;
    return q;
}
// The first part of text is the caption of the group and the others are its choices, parted by
// "$"; valors holds their answers in the same order. With "Modalidad$Detallado$Resumido" and
// "0$1", choosing Resumido answers "1". The whole text is looked up under one id, so a translation
// has to keep the number and order of the parts.
tZ72DialegDefObjecteFormulari Radio(const char* nom, int id, const char* text, const char* valors, int columnes = 2)
{
    return kdpreguntes::Radio(nom, Tx(id, text), valors, columnes);
}
tZ72DialegDefObjecteFormulari Casella(const char* nom, int id, const char* text, bool marcada)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteCheckBox;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    // Answers "1" when ticked and "0" when not; a report that fixes this answer without asking has
    // to use the same two values.
    q.ValorsResultatChecked_NoChecked = L("1$0");
    q.CheckBoxValorPredefinitNoChecked = marcada;
    return q;
}

// True when a report was opened for one customer by MostraRiscClient or MostraImpagatsClient,
// which set this option to "S".
bool CridatDesDelClient(const tZ72Opcions& o) { return Opcio(o, "CridatDesdeMantenimentCLI").toUpper() == QLatin1String("S"); }

// The customer's language into "Numero_Idioma" when the customer prompt changes.
void IdiomaClient(tZ72DadesDeThread* parThread, tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes)
{
    // The tests run from left to right and stop at the first failure, so the customer is looked up
    // only for a readable number. The language is kept only when the company prints in several and
    // it lies between 1 and 3: a customer with language 2 gives 2, while language 4, an empty
    // number or a company setting other than "S" gives 0. Writing the 0 matters, since the
    // language of the customer chosen before would otherwise remain.
    qint64 client = 0;
    int idioma = 0;
    QString empresa;
    if (EnterResposta(parRespostes, "Numero_Cliente", client) && tKDCBIF_B::DadesClient(parThread, client, empresa, idioma)
        && ValorEmpresa(parThread, "I_IDIOMAS").toUpper() == QLatin1String("S") && idioma >= 1 && idioma <= 3)
        parCanvis.fPosaValorOpcio(L("Numero_Idioma"), idioma);
    else
        parCanvis.fPosaValorOpcio(L("Numero_Idioma"), 0);
}

// Copies the answered customer and language into the recipient options. It reads the final
// answers, so it has to run after the dialog is answered and before the base class prints.
void Destinatari(tZ72Opcions& o)
{
    o.fPosaValorOpcio(L("{TablaDestinatarioCorrespondencia}"), L("KDCLI"));
    o.fPosaValorOpcio(L("{NumeroDestinatarioCorrespondencia}"), Opcio(o, "Numero_Cliente"));
    o.fPosaValorOpcio(L("{IdiomaDestinatarioCorrespondencia}"), Opcio(o, "Numero_Idioma"));
}

}  // namespace

// --- Receipts ------------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDCBIRF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    // Offers two dialogs, depending on the options the report was opened with. Serie "A" with
    // NumeroFactura "120" asks about the receipts of that invoice, and an empty Serie with
    // EntregasACuenta "3" asks about three advances. Anything else, such as a series without an
    // invoice number, falls back to the general dialog for a remittance.
    const QString format = tKDCBIR_B::FormatUsuari(parThread);
    const QString serie = Opcio(c, "Serie"), factura = Opcio(c, "NumeroFactura"), anticips = Opcio(c, "EntregasACuenta");
    tZ72LisrDefArrayObjecteFormulari r;
    if (!(!serie.isEmpty() && !factura.isEmpty()) && !(serie.isEmpty() && !anticips.isEmpty())) {
        r << Titol(48650, "Impresión de recibos");
        auto remesa = Preg("Numero_Remesa", 48651, "Número de remesa", tZ72PregKDRemesesCobraments, tZ72iValorActual);
        remesa.ValorPredefinit = L("0000");
        r << remesa;
        r << Casella("Negativos", 48652, "Imprimir recibos negativos", true);
        r << Casella("Agrupar_Cliente", 48653, "Agrupar los recibos de cada cliente", false);
        // Fixed answers take the place of questions. In this branch the condition keeps to
        // receipts with nothing collected; the branch for one invoice or advance uses "(1=1)"
        // instead, which leaves none out.
        r << Constant("Lista", true);
        r << Constant("Expresion_Cobrado", L("(R_IMP_COB = 0)"));
        r << NomLlistat(format + L("{NoRectificable}{NoPautado}"));
        return r;
    }
    // For an invoice EntregasACuenta is empty and converts to 0, so n > 0 tells advances from
    // invoice receipts in the rest of the method.
    const int n = anticips.toInt();
    r << Info(Tx(48660, "Cliente") + u' ' + Opcio(c, "Cliente") + u'\r' + Opcio(c, "NombreCliente"));
    if (n > 0)
        r << Titol(48663, "Impresión de anticipos");
    else {
        auto t = Titol(48661, "Recibos de la factura");
        // The series and number are added after the translated title, giving for example "Recibos
        // de la factura  A/120".
        t.TexteLabelSenseTag += L("  ") + serie + u'/' + factura;
        r << t;
    }
    tZ72DialegDefObjecteFormulari formato;
    formato.Tipus = tZ72DialegDefTipusObjecteCombo;
    formato.Name = L("Formato");
    // The master receipt format, and the user's own when it is another.
    QStringList captions{Tx(48666, "Recibo")}, valors{L("MCBIR01")};
    // The user's format is offered only when it differs from the default one, so the list has one
    // or two entries. The leading "F" marks a value that is a format name; the stored value is
    // turned back into a format by FormatForcat.
    if (format.compare(L(FormatRebutsPredefinit), Qt::CaseInsensitive) != 0) {
        captions << format;
        valors << (L("F") + format);
    }
    formato.TexteLabelSenseTag = Tx(48662, "Formato") + u'$' + captions.join(u'$');
    formato.ValorsResultatRadiooCombo = valors.join(u'$');
    // Preselects the last entry: index 1, the user's own format, when there are two, and index 0,
    // the master, when it stands alone.
    formato.ItemIndexPredefinitRadiooCombo = int(valors.size()) - 1;
    formato.Longitud = 25;
    r << formato;
    // Choice of advance, numbered from 1 to n with the last preselected. For n = 3 the text is
    // "Anticipo$1$2$3", the answers are "1$2$3" and the index is 2, which answers "3". For n = 0
    // the list is empty, max keeps the index from becoming -1 and the false formula hides the
    // prompt.
    tZ72DialegDefObjecteFormulari anticip;
    anticip.Tipus = tZ72DialegDefTipusObjecteCombo;
    anticip.Name = L("Anticipo");
    QStringList nums;
    for (int k = 1; k <= n; ++k)
        nums << QString::number(k);
    anticip.TexteLabelSenseTag = Tx(48664, "Anticipo") + u'$' + nums.join(u'$');
    anticip.ValorsResultatRadiooCombo = nums.join(u'$');
    anticip.ItemIndexPredefinitRadiooCombo = std::max(0, n - 1);
    anticip.Longitud = 25;
    if (n == 0)
        anticip.FormulaVisible = L("(1=2)");
    r << anticip;
    // Carries over what the caller already knows, under the answer names used by the general
    // dialog. The caller's names differ, for example "NumeroFactura" against "Numero_Factura", so
    // both sets have to be kept in step.
    r << Constant("Serie", serie) << Constant("Numero_Factura", factura) << Constant("Numero_Cliente", Opcio(c, "Cliente"))
      << Constant("Numero_Idioma", Opcio(c, "IdiomaCliente").toInt()) << Constant("Agrupar_Cliente", L("0"))
      << Constant("Lista", false) << Constant("Expresion_Cobrado", L("(1=1)"));
    // Writes one "condition$document" pair for each entry of the format list, joined by "#". The
    // index k in the condition is the position in valors, so both lists must keep the same order
    // or a choice would print another format.
    QStringList items;
    for (int k = 0; k < valors.size(); ++k)
        items << QStringLiteral("(Formato.ItemIndex=%1)$").arg(k) + tKDCBIR_B::NomDocumentDeFormat(tKDCBIR_B::FormatForcat(valors[k]))
                     + L("{NoRectificable}{NoPautado}");
    r << NomLlistat(items.join(u'#'));
    return r;
}

bool TKDCBIRF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    return tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r);
}

void TKDCBIRF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    // Outside remittance mode the chosen format also sets the document name, and this has to
    // happen before the base class loads the document. When no format is forced, the name already
    // in the options stays. A remittance has no "Formato" question and is left alone.
    if (tKDCBIR_B::Mode(o) != tKDModeRebuts::Remesa) {
        const QString forcat = tKDCBIR_B::FormatForcat(Opcio(o, "Formato"));
        o.fPosaValorOpcio(L("FormatoForzado"), forcat);
        if (!forcat.isEmpty())
            o.fPosaValorOpcio(L("NombreDocumento"), tKDCBIR_B::NomDocumentDeFormat(forcat));
    }
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDCBIRF::Previ(tLLComponent& c) { return tKDCBIR_B::Previ(c); }

// --- One typed receipt -----------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDCBIFF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions&)
{
    // Questions for a receipt whose details are typed in by hand. The prompts marked
    // TeValidacioEspecial here (customer, series and invoice) are the ones
    // NotificacioCanviPregunta checks, so the mark and the check belong together.
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(48600, "Impresión de un recibo");
    auto client = Preg("Numero_Cliente", 48601, "Cliente", tZ72PregKDCLI, tZ72iCap);
    client.TeValidacioEspecial = true;
    r << client;
    auto empresa = Edit("Empresa", 48602, "Nombre", tCaracter, 30);
    // The name can be typed only when the customer number is filled in and its value is 0. With
    // "0" the user writes the name of someone without a customer record; with "25" the box is
    // locked and shows the name found by NotificacioCanviPregunta.
    empresa.FormulaEnabled = L("Numero_Cliente.Text <> '' AND Val(Numero_Cliente.Text)=0");
    r << empresa;
    // Hidden prompt that carries the customer's language. NotificacioCanviPregunta writes it and
    // Destinatari reads it when printing, so removing it because it is never seen would lose the
    // language.
    auto idioma = Preg("Numero_Idioma", 0, "", tZ72PregKDIdioma, tZ72iCap);
    idioma.TexteLabelSenseTag.clear();
    idioma.FormulaVisible = L("FALSE");
    r << idioma;
    auto serie = Preg("Serie", 48603, "Serie", tZ72PregSeries, tZ72iValorActual);
    serie.ValorPredefinit = L("A");
    serie.TeValidacioEspecial = true;
    r << serie;
    auto factura = Edit("Numero_Factura", 48604, "Factura", tNumericPositiu, 6);
    factura.TeValidacioEspecial = true;
    r << factura;
    r << Edit("Numero_Recibo", 48605, "Recibo", tNumericPositiu, 2);
    auto venciment = Edit("Fecha_Vencimiento", 48606, "Vencimiento", tData, 8);
    venciment.ValorPredefinit = DataText(DataTreballRebuts());
    r << venciment;
    auto import = Edit("Importe", 48607, "Importe", tMoneda, 10);
    import.LongitudDecimals = 2;
    r << import;
    r << NomLlistat(tKDCBIR_B::FormatUsuari(parThread) + L("{NoRectificable}{NoPautado}{NoIdioma}"));
    return r;
}

bool TKDCBIFF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    // The general checks of the base class come first, and a refusal there ends the handling with
    // nothing changed by the code below.
    if (!tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r))
        return false;
    if (EsControl(c, "Numero_Cliente")) {
        qint64 client = 0;
        EnterResposta(r, "Numero_Cliente", client, true);
        // Name and language are cleared before the lookup, so the details of the previous customer
        // can't remain beside a new number. A number of 0 stops here and is accepted, which leaves
        // the name free to be typed; a number whose customer isn't found is refused with both
        // fields already cleared.
        cv.fPosaValorOpcio(L("Empresa"), QString());
        cv.fPosaValorOpcio(L("Numero_Idioma"), 0);
        if (client <= 0)
            return true;
        QString empresa;
        int idioma = 0;
        if (!tKDCBIF_B::DadesClient(t, client, empresa, idioma))
            return false;
        cv.fPosaValorOpcio(L("Empresa"), empresa);
        cv.fPosaValorOpcio(L("Numero_Idioma"), idioma);
        return true;
    }
    if (EsControl(c, "Serie")) {
        if (Opcio(r, "Serie").isEmpty()) {
            m = Tx(48612, "Indique la serie de la factura.");
            return false;
        }
        return true;
    }
    if (EsControl(c, "Numero_Factura")) {
        qint64 factura = 0, client = 0;
        // Without a readable invoice number and customer number there is nothing to compare, so
        // the change is accepted.
        if (!EnterResposta(r, "Numero_Factura", factura) || !EnterResposta(r, "Numero_Cliente", client))
            return true;
        // Refuses an invoice that belongs to someone else: if it is customer 12's and the answer
        // is 15, the user gets the message. A negative result means no owner to compare with, and
        // the invoice number is accepted. A customer answer of 0 is compared like any other
        // number.
        const qint64 deFactura = tKDCBIF_B::ClientDeFactura(t, Opcio(r, "Serie"), factura);
        if (deFactura >= 0 && deFactura != client) {
            m = Tx(48610, "La factura pertenece a otro cliente.");
            return false;
        }
    }
    return true;
}

void TKDCBIFF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    Destinatari(o);
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDCBIFF::Previ(tLLComponent& c) { return tKDCBIF_B::Previ(c); }

// --- Pending receipts --------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDCBPCF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    // Opened from a customer by MostraLlistaRebutsPendentsClient: nothing is asked, and the
    // constants stand for all series and for due dates from 1900 to 3000, which in practice
    // excludes no receipt. The name option only has to exist, as it is used just for the
    // information box; the number must not be empty.
    if (!Opcio(c, "NumeroClient").isEmpty() && c.ExisteixOpcio(L("NomClient"))) {
        r << Info(Tx(48490, "Cliente") + L("  ") + Opcio(c, "NumeroClient") + u'\r' + Opcio(c, "NomClient"));
        r << Titol(48450, "Recibos pendientes");
        r << Constant("Expresion_Serie", L("(1=1)")) << Constant("Numero_Cliente", Opcio(c, "NumeroClient").toInt())
          << Constant("Fecha_Inicial", QDate(1900, 1, 1)) << Constant("Fecha_Final", QDate(3000, 12, 31)) << Constant("Modalidad", L("0"));
        r << NomLlistat(L("KDCBPC03"));
        return r;
    }
    // The starting ranges are worked out for series "A" because that is also the default of the
    // Serie prompt below. Changing one default without the other would show ranges of a series
    // that isn't selected.
    const auto factures = tKDCBPC_B::RangFactures(parThread, L("A"));
    const auto dates = tKDCBPC_B::RangVenciments(parThread, L("A"));
    r << Titol(48450, "Recibos pendientes");
    // Seven choices numbered 0 to 6, in the order of the text after its first part. The
    // FormulaEnabled conditions below, the format list at the end and the tests on "Tipo" in the
    // other methods all refer to these numbers, so a new choice is best added at the end;
    // inserting one earlier would shift them all.
    auto tipus = Radio("Tipo", 48451,
                       "Listado$Facturas$Vencimientos$Cliente$Todos$Vendedor$Vend./cli.$Remesa",
                       "0$1$2$3$4$5$6");
    tipus.MostrarMarc = true;
    tipus.TeValidacioEspecial = true;
    r << tipus;
    auto serie = Preg("Serie", 48459, "Serie", tZ72PregSeriesAmbN, tZ72iValorActual);
    serie.ValorPredefinit = L("A");
    // Choice 3 covers everything, so it locks the series here and the due dates further down.
    serie.FormulaEnabled = L("(Tipo.ItemIndex <> 3)");
    serie.TeValidacioEspecial = true;
    r << serie;
    auto client = Preg("Numero_Cliente", 48460, "Cliente", tZ72PregKDCLI, tZ72iTodos);
    client.FormulaEnabled = L("(Tipo.ItemIndex = 2)");
    r << client;
    auto venedor = Preg("Numero_Vendedor", 48461, "Vendedor", tZ72PregKDVEN, tZ72iTodos);
    // Only the two listings by salesperson (4 and 5) open this prompt.
    venedor.FormulaEnabled = L("(Tipo.ItemIndex = 4) or (Tipo.ItemIndex = 5)");
    r << venedor;
    auto remesa = Preg("Numero_Remesa", 48469, "Remesa", tZ72PregKDRemesesCobraments, tZ72iUltim);
    remesa.Longitud = 4;
    remesa.LongitudMaxima = 4;
    remesa.FormulaEnabled = L("(Tipo.ItemIndex = 6)");
    r << remesa;
    // The invoice range belongs to choice 0 alone. The due dates are its counterpart: they are
    // open for the choices other than 0 and 3.
    auto fi = Edit("Factura_Inicial", 48462, "Desde factura", tNumeric, 7);
    fi.ValorPredefinit = QString::number(factures.first);
    fi.FormulaEnabled = L("(Tipo.ItemIndex = 0)");
    r << fi;
    auto ff = Edit("Factura_Final", 48463, "Hasta factura", tNumeric, 7);
    ff.ValorPredefinit = QString::number(factures.second);
    ff.FormulaEnabled = L("(Tipo.ItemIndex = 0)");
    r << ff;
    auto di = Edit("Fecha_Inicial", 48464, "Desde vencimiento", tData, 8);
    di.ValorPredefinit = DataText(dates.first);
    di.FormulaEnabled = L("(Tipo.ItemIndex <> 0) and (Tipo.ItemIndex <> 3)");
    r << di;
    auto df = Edit("Fecha_Final", 48465, "Hasta vencimiento", tData, 8);
    df.ValorPredefinit = DataText(dates.second);
    df.FormulaEnabled = L("(Tipo.ItemIndex <> 0) and (Tipo.ItemIndex <> 3)");
    r << df;
    r << Radio("Modalidad", 48466, "Modalidad$Detallado$Resumido", "0$1");
    // Pairs of condition and format, parted by "#". Choices 2 and 4 each have two formats,
    // depending on whether a single customer or salesperson is given: choice 2 prints KDCBPC03 for
    // one customer and KDCBPC04 when the number is blank. The format numbers don't follow the
    // choices, as choice 5 prints KDCBPC07 and choice 4 without a salesperson KDCBPC08.
    r << NomLlistat(L("(Tipo.itemindex=0)$KDCBPC01#(Tipo.itemindex=1)$KDCBPC02#((Tipo.itemindex=2) AND "
                      "(Trim(Numero_Cliente.Text)<>''))$KDCBPC03#((Tipo.itemindex=2) AND (Trim(Numero_Cliente.Text)=''))$KDCBPC04#"
                      "(Tipo.itemindex=3)$KDCBPC05#((Tipo.itemindex=4) AND (Trim(Numero_Vendedor.Text)<>''))$KDCBPC06#((Tipo.itemindex=4) "
                      "AND (Trim(Numero_Vendedor.Text)=''))$KDCBPC08#(Tipo.itemindex=5)$KDCBPC07#(Tipo.itemindex=6)$KDCBPC09#"));
    return r;
}

bool TKDCBPCF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    if (!tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r))
        return false;
    const QString tipus = Opcio(r, "Tipo");
    // In the listing by invoice, a new series needs new invoice limits, since numbers are ranged
    // within their series. An empty series is refused only here; the other listings accept it. An
    // empty type is treated as the first choice.
    if (EsControl(c, "Serie") && (tipus == QLatin1String("0") || tipus.isEmpty())) {
        if (Opcio(r, "Serie").isEmpty()) {
            m = Tx(48481, "Indique una serie.");
            return false;
        }
        const auto f = tKDCBPC_B::RangFactures(t, Opcio(r, "Serie"));
        cv.fPosaValorOpcio(L("Factura_Inicial"), QString::number(f.first));
        cv.fPosaValorOpcio(L("Factura_Final"), QString::number(f.second));
        return true;
    }
    if (!EsControl(c, "Serie") && !EsControl(c, "Tipo"))
        return true;
    // Reached when the series or the type has changed. The due dates are replaced only for types
    // 1, 2, 4 and 5, and overwrite any dates typed before; types 0, 3 and 6 keep the dates as they
    // stand.
    const auto d = tKDCBPC_B::RangVenciments(t, Opcio(r, "Serie"));
    if (tipus == QLatin1String("1") || tipus == QLatin1String("2") || tipus == QLatin1String("4") || tipus == QLatin1String("5")) {
        cv.fPosaValorOpcio(L("Fecha_Inicial"), DataText(d.first));
        cv.fPosaValorOpcio(L("Fecha_Final"), DataText(d.second));
    }
    return true;
}

void TKDCBPCF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    // Only the listing by customer with a number filled in has a single recipient. The other
    // listings can cover many customers, so no recipient is set for them.
    if (Opcio(o, "Tipo") == QLatin1String("2") && !Opcio(o, "Numero_Cliente").isEmpty()) {
        o.fPosaValorOpcio(L("{TablaDestinatarioCorrespondencia}"), L("KDCLI"));
        o.fPosaValorOpcio(L("{NumeroDestinatarioCorrespondencia}"), Opcio(o, "Numero_Cliente"));
    }
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDCBPCF::Previ(tLLComponent& c) { return tKDCBPC_B::Previ(c); }

// --- SEPA mandates ----------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDCBMSF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(48700, "Impresión de mandatos SEPA");
    auto client = Preg("Numero_Cliente", 48701, "Cliente", tZ72PregKDCLI, tZ72iTodos);
    client.TeValidacioEspecial = true;
    r << client;
    // Not shown to the user: it holds the language that IdiomaClient writes when the customer
    // changes and that Destinatari passes on when printing.
    auto idioma = Preg("Numero_Idioma", 0, "", tZ72PregKDIdioma, tZ72iCap);
    idioma.TexteLabelSenseTag.clear();
    idioma.FormulaVisible = L("FALSE");
    r << idioma;
    // Lets the user write conditions on the customer table KDCLI; it may stay empty. TKDCBMSFB2B
    // clears this answer when it prepares a mandate for one customer.
    tZ72DialegDefObjecteFormulari condicions;
    condicions.Tipus = tZ72DialegDefTipusObjecteEditCondicions;
    condicions.Name = L("Expresion_Condiciones");
    condicions.TexteLabelSenseTag = Tx(48705, "Condiciones");
    condicions.AdmetBuit = true;
    condicions.TaulesCondicions = L("KDCLI");
    r << condicions;
    auto tipus = Radio("Tipo", 48702, "Esquema$CORE$Empresas (B2B)", "");
    tipus.ValorsResultatRadiooCombo.clear();
    r << tipus;
    // The second entry has no condition and so serves for everything the first doesn't match:
    // index 0 (CORE) prints KDCBMS01, and index 1 (B2B) prints KDCBMS02.
    r << NomLlistat(L("(Tipo.itemindex=0)$KDCBMS01{NoPautado}{NoIdioma}#KDCBMS02{NoPautado}{NoIdioma}"));
    return r;
}
bool TKDCBMSF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    // The base class's verdict is kept and returned, but the language is updated even after a
    // refusal, so that it always matches the customer number on screen.
    const bool acceptat = tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r);
    if (EsControl(c, "Numero_Cliente"))
        IdiomaClient(t, cv, r);
    return acceptat;
}
void TKDCBMSF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    Destinatari(o);
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}
bool TKDCBMSF::Previ(tLLComponent& c) { return tKDCBMS_B::Previ(c); }

// Prepares the B2B mandate of one recipient in a serial mailing. The values are written after the
// inherited preparation, so they win over what it sets. The customer comes from the current row of
// the merge query, and without a query the number is left as it was. The conditions are cleared so
// that a filter from the dialog can't exclude that customer. Type "1" and KDCBMS02 are the B2B
// pair of the dialog's own list and have to change together with it.
void TKDCBMSFB2B::PreparaOpcionsPerEnvioSerie(int parNumEnviamentSerie, tZ72Opcions& o, dal::Query* parQueryMerge)
{
    TKDCBMSF::PreparaOpcionsPerEnvioSerie(parNumEnviamentSerie, o, parQueryMerge);
    if (parQueryMerge != nullptr)
        o.fPosaValorOpcio(L("Numero_Cliente"), parQueryMerge->Value(L("C_NUMERO")).toString().trimmed());
    o.fPosaValorOpcio(L("Expresion_Condiciones"), QString());
    o.fPosaValorOpcio(L("Tipo"), L("1"));
    o.fPosaValorOpcio(L("NombreDocumento"), L("KDCBMS02"));
}

// --- Advances ----------------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDCBANF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(48500, "Anticipos de clientes");
    r << Preg("Numero_Cliente", 48501, "Cliente", tZ72PregKDCLI, tZ72iCap);
    r << Radio("Modalidad", 48503, "Modalidad$Detallado$Resumido", "0$1");
    // Two questions give four formats, and the conditions exclude each other, so their order
    // doesn't matter. Without a customer the formats are KDCBAN02 (detailed) and KDCBAN12
    // (summary); with one they are KDCBAN01 and KDCBAN11.
    r << NomLlistat(L("(Numero_Cliente.Text='') AND (Modalidad.ItemIndex=0)$KDCBAN02#(Numero_Cliente.Text='') AND "
                      "(Modalidad.ItemIndex=1)$KDCBAN12#(Numero_Cliente.Text<>'') AND (Modalidad.ItemIndex=0)$KDCBAN01#"
                      "(Numero_Cliente.Text<>'') AND (Modalidad.ItemIndex=1)$KDCBAN11#"));
    return r;
}
bool TKDCBANF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    return tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r);
}
void TKDCBANF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}
bool TKDCBANF::Previ(tLLComponent& c) { return tKDCBAN_B::Previ(c); }

// --- Remittance listing --------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDCBLRF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions&)
{
    // The first remittance is looked up before the prompts are built, because it is both the
    // default of the remittance prompt and the source of the two due dates. This way the dialog
    // opens with three answers that agree.
    const QString remesa = tKDCBLR_B::PrimeraRemesa(parThread);
    const auto dates = tKDCBLR_B::RangVenciments(parThread, remesa);
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(48550, "Listado de remesas");
    auto rem = Preg("Numero_Remesa", 48551, "Remesa", tZ72PregKDRemesesCobraments, tZ72iValorActual);
    rem.Longitud = 4;
    rem.LongitudMaxima = 4;
    rem.TeValidacioEspecial = true;
    rem.ValorPredefinit = remesa;
    r << rem;
    auto vi = Edit("Vencimiento_Inicial", 48556, "Desde vencimiento", tData, 8);
    vi.ValorPredefinit = DataText(dates.first);
    r << vi;
    auto vf = Edit("Vencimiento_Final", 48557, "Hasta vencimiento", tData, 8);
    vf.ValorPredefinit = DataText(dates.second);
    r << vf;
    auto agrupar = Casella("AgruparRecibos", 48552, "Agrupar recibos", false);
    // Grouping can be chosen only in the detailed listing, index 0 of the Modalidad question that
    // follows.
    agrupar.FormulaEnabled = L("(Modalidad.ItemIndex=0)");
    r << agrupar;
    r << Radio("Modalidad", 48553, "Modalidad$Detallado$Resumido", "0$1");
    // Only the grouping box chooses the format: KDCBLR02 when ticked, otherwise KDCBLR01.
    // Modalidad reaches the report as a plain answer.
    r << NomLlistat(L("AgruparRecibos.Checked$KDCBLR02#KDCBLR01#"));
    return r;
}
bool TKDCBLRF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    if (!tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r))
        return false;
    if (EsControl(c, "Numero_Remesa")) {
        // A new remittance brings its own due dates, which replace whatever the user had typed;
        // narrower dates therefore have to be entered after the remittance.
        const auto d = tKDCBLR_B::RangVenciments(t, Opcio(r, "Numero_Remesa"));
        cv.fPosaValorOpcio(L("Vencimiento_Inicial"), DataText(d.first));
        cv.fPosaValorOpcio(L("Vencimiento_Final"), DataText(d.second));
    }
    return true;
}
void TKDCBLRF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}
bool TKDCBLRF::Previ(tLLComponent& c) { return tKDCBLR_B::Previ(c); }

// --- Risk ------------------------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDCBRIF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    // A report opened from a customer asks nothing. The caller's "NumeroCliente" is copied to
    // "Numero_Cliente", the name the dialog itself uses, and type "1" is the choice for one
    // customer. This test comes before the one for suppliers and wins if both options are set.
    if (CridatDesDelClient(c)) {
        r << Constant("DescripcionDocumento", Opcio(c, "TituloDocumento")) << Constant("Tipo", L("1"))
          << Constant("Numero_Cliente", Opcio(c, "NumeroCliente")) << Constant("{PreviewBotonDefinirListaDesactivado}", L("S"));
        r << NomLlistat(L("KDCBRI12"));
        return r;
    }
    // Opened from the supplier file: the supplier's outstanding position, no questions.
    if (Opcio(c, "CridatDesdeMantenimentPRO").toUpper() == QLatin1String("S")) {
        r << Constant("DescripcionDocumento", Opcio(c, "TituloDocumento")) << Constant("Tipo", L("1"))
          << Constant("Numero_Proveedor", Opcio(c, "NumeroProveedor"))
          << Constant("{PreviewBotonDefinirListaDesactivado}", L("S"));
        r << NomLlistat(L("KDPARI12"));
        return r;
    }
    r << Titol(48800, "Riesgo de clientes");
    // Choices 0 to 3 are at risk, one customer, remitted and by bank. The conditions on the
    // prompts below open just those that the choice uses, and the format list at the end follows
    // the same numbers.
    auto tipus = Radio("Tipo", 48801,
                       "Listado$Con riesgo$Un cliente$Remesados$Bancario", "0$1$2$3");
    tipus.MostrarMarc = true;
    // Runs when the type changes: choices 0 and 1 empty the reference date, and 2 and 3 fill in
    // the working date. This matches the condition under which the date prompt is open, and
    // explains why that prompt has no default, as the dialog starts on choice 0. The working date
    // is written into the formula as text when the dialog is built, so it doesn't change while the
    // dialog is open.
    tipus.FormulaCanvi = L("Fecha=IIF(Tipo.ItemIndex = 0 or Tipo.ItemIndex = 1,'','") + DataText(DataTreballRebuts()) + L("')");
    r << tipus;
    auto venedor = Preg("Numero_Vendedor", 48808, "Vendedor", tZ72PregKDVEN, tZ72iTodos);
    venedor.FormulaEnabled = L("(Tipo.ItemIndex=0)");
    r << venedor;
    auto client = Preg("Numero_Cliente", 48807, "Cliente", tZ72PregKDCLI, tZ72iValorActual);
    client.ValorPredefinit = L("0");
    client.FormulaEnabled = L("(Tipo.ItemIndex=1)");
    r << client;
    // Text rather than a number, so a code such as "05" keeps its leading zero.
    auto banc = Edit("Numero_Banco", 48806, "Banco", tCaracter, 2);
    banc.ValorPredefinit = L("0");
    banc.FormulaEnabled = L("(Tipo.ItemIndex=3)");
    r << banc;
    auto risc = Edit("Riesgo", 48809, "Riesgo superior a", tMoneda, 7);
    risc.FormulaEnabled = L("(Tipo.ItemIndex = 0)");
    r << risc;
    auto mod = Radio("Modalidad", 48810, "Modalidad$Sin venc.$Con venc.", "0$1");
    mod.FormulaEnabled = L("(Tipo.ItemIndex=3)");
    r << mod;
    auto data = Edit("Fecha", 48813, "Fecha de referencia", tData, 8);
    data.FormulaEnabled = L("(Tipo.ItemIndex = 2) or (Tipo.ItemIndex = 3)");
    r << data;
    // Only the listing by bank (3) looks at Modalidad, printing KDCBRI04 without due dates and
    // KDCBRI05 with them. The formats for reports opened from a customer or supplier aren't in
    // this list, since those return earlier.
    r << NomLlistat(L("Tipo.ItemIndex=0$KDCBRI01#Tipo.ItemIndex=1$KDCBRI02#(Tipo.ItemIndex=2)$KDCBRI03#(Tipo.ItemIndex=3) and "
                      "(Modalidad.ItemIndex=0)$KDCBRI04#(Tipo.ItemIndex=3) and (Modalidad.ItemIndex=1)$KDCBRI05#"));
    return r;
}
bool TKDCBRIF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    return tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r);
}
void TKDCBRIF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    // The working tables of the risk are built where the report is produced: the preview renders here.
    o.fPosaValorOpcio(L("{No_Threaded}"), L("S"));
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}
bool TKDCBRIF::Previ(tLLComponent& c) { return tKDCBRI_B::Previ(c); }

// --- Statements ------------------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDCBREF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(48850, "Extractos de recibos");
    auto client = Preg("Numero_Cliente", 48851, "Cliente", tZ72PregKDCLI, tZ72iTodos);
    client.TeValidacioEspecial = true;
    r << client;
    // Invisible carrier of the customer's language, filled by IdiomaClient and read by Destinatari
    // before printing.
    auto idioma = Preg("Numero_Idioma", 0, "", tZ72PregKDIdioma, tZ72iCap);
    idioma.TexteLabelSenseTag.clear();
    idioma.FormulaVisible = L("FALSE");
    r << idioma;
    auto data = Edit("Fecha_Limite", 48852, "Fecha límite", tData, 8);
    data.ValorPredefinit = DataText(DataTreballRebuts());
    r << data;
    r << NomLlistat(L("KDCBRE01{NoPautado}{NoIdioma}"));
    return r;
}
bool TKDCBREF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    // As with the mandates, the language follows the customer even when the base class refuses the
    // change, and the refusal is still returned.
    const bool acceptat = tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r);
    if (EsControl(c, "Numero_Cliente"))
        IdiomaClient(t, cv, r);
    return acceptat;
}
void TKDCBREF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    Destinatari(o);
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}
bool TKDCBREF::Previ(tLLComponent& c) { return tKDCBRE_B::Previ(c); }

// --- Unpaid receipts -------------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDCBIMF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    // Unlike the risk report, this one copies no customer number: MostraImpagatsClient already
    // passes the customer, series and detail level under the names the dialog uses. Only the title
    // and the fixed format KDCBIM02 are added.
    if (CridatDesDelClient(c)) {
        r << Constant("DescripcionDocumento", Opcio(c, "TituloDocumento")) << Constant("{PreviewBotonDefinirListaDesactivado}", L("S"));
        r << NomLlistat(L("KDCBIM02"));
        return r;
    }
    r << Titol(48900, "Recibos impagados");
    r << Radio("Tipo", 48901, "Listado$Por facturas$Recibos que los sustituyen", "0$1");
    auto serie = Preg("Serie", 48904, "Serie", tZ72PregSeriesAmbN, tZ72iValorActual);
    serie.ValorPredefinit = L("A");
    // The series is open only for the listing by invoice. The listing of replacement receipts,
    // choice 1, prints KDCBIM02, the format also used when the report is opened from a customer.
    serie.FormulaEnabled = L("Tipo.ItemIndex=0");
    r << serie;
    r << Preg("Numero_Cliente", 48905, "Cliente", tZ72PregKDCLI, tZ72iTodos);
    r << Radio("Modalidad", 48906, "Modalidad$Detallado$Resumido", "0$1");
    r << NomLlistat(L("(Tipo.itemindex=0)$KDCBIM01#KDCBIM02#"));
    return r;
}
bool TKDCBIMF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    return tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r);
}
void TKDCBIMF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}
bool TKDCBIMF::Previ(tLLComponent& c) { return tKDCBIM_B::Previ(c); }

// --- Collection listings -----------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDCBLCF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(48950, "Listado de cobros");
    auto tipus = Radio("Tipo", 48951, "Listado$Recibos cobrados$Anticipos cobrados", "0$1");
    tipus.TeValidacioEspecial = true;
    r << tipus;
    auto serie = Preg("Serie", 48954, "Serie", tZ72PregSeriesAmbN, tZ72iValorActual);
    serie.ValorPredefinit = L("A");
    r << serie;
    r << Radio("Modalidad", 48955, "Modalidad$Detallado$Resumido", "0$1");
    r << NomLlistat(L("(Tipo.itemindex=0)$KDCBLC01#(Tipo.itemindex=1)$KDCBLC02#"));
    return r;
}
bool TKDCBLCF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    if (!tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r))
        return false;
    // Switching to the advances listing empties the series, whose default "A" is meant for
    // receipts. Switching back to choice 0 doesn't bring "A" back; the user picks a series again.
    if (EsControl(c, "Tipo") && Opcio(r, "Tipo") == QLatin1String("1"))
        cv.fPosaValorOpcio(L("Serie"), QString());
    return true;
}
void TKDCBLCF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}
bool TKDCBLCF::Previ(tLLComponent& c) { return tKDCBLC_B::Previ(c); }

// --- The group ---------------------------------------------------------------------------------------------------

tZ72PropietatsGrupLlistes TKDCobrosInformesDEFF::DefineixPropietatsGrupLlistes()
{
    // Identity of the group in the menus and windows. The predefined report, 48450, is the text
    // number of the pending receipts entry in DefineixArrayLlistesFixes, so the two have to change
    // together.
    tZ72PropietatsGrupLlistes p;
    p.NumTagMenu = OperacioInformesCobraments;
    p.NumTagCaption = 48400;
    p.NumTagProgramables = 48404;
    p.Color = ColorInformesCobraments;
    p.TagLlistaPredefinida = 48450;
    p.TagMantenimentAssociat = 21060;
    return p;
}

tZ72ArrayDefLlistesFixes TKDCobrosInformesDEFF::DefineixArrayLlistesFixes()
{
    // Each entry gives the class name, the number of its title text and the number the report is
    // opened with. The name has to match a class registered by RegistraInformesCobraments. The
    // third number is repeated in some of the Mostra functions, such as 5840 for TKDCBIRF and 5810
    // for TKDCBPCF, and has to agree with them.
    tZ72ArrayDefLlistesFixes r = {
        {L("TKDCBPCF"), 48450, 5810, {}}, {L("TKDCBANF"), 48500, 5815, {}}, {L("TKDCBLRF"), 48550, 5820, {}},
        {L("TKDCBIFF"), 48600, 5830, L("U")}, {L("TKDCBIRF"), 48650, 5840, L("U")}, {L("TKDCBMSF"), 48700, 5845, {}},
    };
    // The remittance file, when the receipts window's part of the program registered it.
    if (!BuscaClasseLlista(L("TKDCBGRF")).EsBuida())
        r.append({L("TKDCBGRF"), 48750, 5850, {}});
    // Appended in a second step so that the optional remittance file keeps its place, 5850,
    // between 5845 and 5860.
    r.append({{L("TKDCBRIF"), 48800, 5860, {}}, {L("TKDCBREF"), 48850, 5870, {}}, {L("TKDCBIMF"), 48900, 5880, {}},
              {L("TKDCBLCF"), 48950, 5890, {}}});
    return r;
}

tZ72ArrayDefLlistesUsuari TKDCobrosInformesDEFF::DefineixArrayLlistesUsuari()
{
    // This class is also registered in RegistraInformesCobraments, under the name given here.
    // "COB" is the same key the user's charts below are listed with.
    return {{L("tKDLISRDefProgramablesUsuarioCobros"), L("COB"), 48401, false}};
}

tZ72ArrayDefGraficsUsuari TKDCobrosInformesDEFF::DefineixArrayGraficsUsuari() { return {{L("COB"), 48403}}; }

void RegistraInformesCobraments()
{
    // Makes the classes findable by name. TKDCBMSFB2B is registered although the group doesn't
    // list it, so it can be reached by name but isn't offered as a report of its own.
    // MostraInformesCobraments runs this at every opening, so the same classes are registered
    // again each time.
    RegistraClasseLlista(ClasseLlista<TKDCBIRF>());
    RegistraClasseLlista(ClasseLlista<TKDCBIFF>());
    RegistraClasseLlista(ClasseLlista<TKDCBPCF>());
    RegistraClasseLlista(ClasseLlista<TKDCBMSF>());
    RegistraClasseLlista(ClasseLlista<TKDCBMSFB2B>());
    RegistraClasseLlista(ClasseLlista<TKDCBANF>());
    RegistraClasseLlista(ClasseLlista<TKDCBLRF>());
    RegistraClasseLlista(ClasseLlista<TKDCBRIF>());
    RegistraClasseLlista(ClasseLlista<TKDCBREF>());
    RegistraClasseLlista(ClasseLlista<TKDCBIMF>());
    RegistraClasseLlista(ClasseLlista<TKDCBLCF>());
    RegistraClasseLlista(ClasseLlista<tKDLISRDefProgramablesUsuarioCobros>());
}

tZ72ClasseLlistDEFF ClasseInformesCobraments()
{
    // Returns a function rather than an object: each call of it builds a new group, owned by
    // whoever called.
    return [] { return std::unique_ptr<tZ72LlistDEFF>(new TKDCobrosInformesDEFF); };
}

void MostraInformesCobraments()
{
    // Registration comes first, because the group looks up a class by name while it defines its
    // lists. The double call in the next line first gets the function and then builds the group
    // with it.
    RegistraInformesCobraments();
    TZ72LLISTF::MostraGrupLlistes(ClasseInformesCobraments()());
}

// Translates the receipts to print into the options TKDCBIRF reads. The names without braces are
// the ones its DefineixPreguntes looks for, and from them it decides whether to ask about an
// invoice or about advances.
tZ72Opcions OpcionsImpressioRebuts(const tKDImpressioRebuts& r, tKDModeImpressioRebuts parMode,
                                   const QString& parCaption)
{
    tZ72Opcions o;
    const bool correspondencia = parMode == tKDModeImpressioRebuts::Correspondencia;
    // Printer and tray are set only for printing; in correspondence mode the two options stay out
    // altogether.
    if (!correspondencia) {
        o.fPosaValorOpcio(L("{NumeroImpresoraDefUsu}"), 0);
        o.fPosaValorOpcio(L("{NumeroBandeja}"), 0);
    }
    o.fPosaValorOpcio(L("Serie"), r.Serie.trimmed());
    o.fPosaValorOpcio(L("NumeroFactura"), r.NumeroFactura.trimmed());
    o.fPosaValorOpcio(L("Cliente"), r.Client.trimmed());
    o.fPosaValorOpcio(L("NombreCliente"), r.NomClient.trimmed());
    o.fPosaValorOpcio(L("IdiomaCliente"), QString::number(r.IdiomaClient));
    // The number of advances is passed only when there is no series, which keeps the two cases
    // apart. Serie "A" with two advances gives an empty text and leads to the invoice's receipts;
    // an empty series with two advances gives "2" and leads to the choice between advances 1 and
    // 2.
    o.fPosaValorOpcio(L("EntregasACuenta"), r.Serie.trimmed().isEmpty() ? QString::number(r.Anticips) : QString());
    // The recipient is set at this point because TKDCBIRF doesn't call Destinatari when it prints,
    // unlike the single receipt, the mandates and the statements.
    o.fPosaValorOpcio(L("{TablaDestinatarioCorrespondencia}"), L("KDCLI"));
    o.fPosaValorOpcio(L("{NumeroDestinatarioCorrespondencia}"), r.Client.trimmed());
    o.fPosaValorOpcio(L("{IdiomaDestinatarioCorrespondencia}"), QString::number(r.IdiomaClient));
    if (parMode == tKDModeImpressioRebuts::Directa)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    if (correspondencia) {
        o.fPosaValorOpcio(L("CridatDesdeManteniments"), L("S"));
        o.fPosaValorOpcio(L("{CorrespondenciaDirecta}"), L("S"));
    }
    o.fPosaValorOpcio(L("CaptionVentana"), parCaption.isEmpty() ? Tx(48650, "Impresión de recibos") : parCaption);
    return o;
}

void MostraImpressioRebuts(const tKDImpressioRebuts& parRebuts, tKDModeImpressioRebuts parMode,
                           const QString& parCaption)
{
    MostraLlistat(ClasseLlista<TKDCBIRF>(), 21060, 5840, OpcionsImpressioRebuts(parRebuts, parMode, parCaption));
}

void MostraLlistaRebutsPendentsClient(const QString& parClient, const QString& parNomClient)
{
    // Setting both options is what makes TKDCBPCF skip its questions and print KDCBPC03. If the
    // customer number is empty, the normal dialog with its questions opens instead.
    tZ72Opcions o;
    o.fPosaValorOpcio(L("NumeroClient"), parClient.trimmed());
    o.fPosaValorOpcio(L("NomClient"), parNomClient.trimmed());
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(48450, "Recibos pendientes"));
    MostraLlistat(ClasseLlista<TKDCBPCF>(), 41000, 5810, o);
}

void MostraRiscClient(const QString& parClient, const QString& parNomClient)
{
    tZ72Opcions o;
    // This mark sends TKDCBRIF to the fixed format KDCBRI12 without questions. The customer goes
    // under "NumeroCliente", which that class copies to the name its dialog uses.
    o.fPosaValorOpcio(L("CridatDesdeMantenimentCLI"), L("S"));
    o.fPosaValorOpcio(L("NumeroCliente"), parClient.trimmed());
    o.fPosaValorOpcio(L("TituloDocumento"), Tx(32040, "Riesgo del cliente") + L(" ") + parNomClient.trimmed());
    o.fPosaValorOpcio(L("{PreviewDirecto}"), L("S"));
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(32040, "Riesgo"));
    MostraLlistat(ClasseLlista<TKDCBRIF>(), 21056, 1357, o);
}

void MostraImpagatsClient(const QString& parClient, const QString& parNomClient)
{
    // Same mark as for the risk, but the answers are passed under their final names
    // "Numero_Cliente", "Modalidad" and "Serie", because TKDCBIMF doesn't copy them. Renaming one
    // to match the risk report would lose that answer.
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CridatDesdeMantenimentCLI"), L("S"));
    o.fPosaValorOpcio(L("Numero_Cliente"), parClient.trimmed());
    o.fPosaValorOpcio(L("Modalidad"), 0);
    o.fPosaValorOpcio(L("Serie"), QString());
    o.fPosaValorOpcio(L("TituloDocumento"), Tx(32041, "Recibos impagados del cliente") + L(" ") + parNomClient.trimmed());
    o.fPosaValorOpcio(L("{PreviewDirecto}"), L("S"));
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(32041, "Impagados"));
    MostraLlistat(ClasseLlista<TKDCBIMF>(), 21056, 1358, o);
}
