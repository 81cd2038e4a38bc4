/*
 * Builds the prompt forms of the supplier payment reports (cheques and notes, receipts, advances,
 * remittances, letters, payments made) and opens them as a group or one at a time.
 * DefineixPreguntes lists the prompts, NotificacioCanviPregunta refreshes dependent answers when
 * one changes, ExecutaDocumentSenseOpEnPro completes the options before the base class prints, and
 * Previ hands the data work to the matching _B class. What these steps share is the option set,
 * keyed by text, so a prompt name has to be spelled the same in the form, its formulas and the
 * code that reads it. The classes are registered by name before a window is opened.
 */
#include "KD.Informes.Pagaments.h"

#include "KD.Informes.Pagaments.KDPAGR.h"
#include "KD.Informes.Pagaments_B.h"
#include "KD.Informes.Cobraments.Llistes_B.h"
#include "KD.Defs.FormatsImpressio.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Util.Text.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"

namespace {

// Latin-1 is enough for option names, formulas and document codes, which are plain ASCII here.
// Accented captions go through Tx instead.
QString L(const char* t) { return QString::fromLatin1(t); }
// The fallback text is decoded as UTF-8 because it can hold accents, as in "Pagaré"; L would turn
// each accented letter into two wrong characters.
QString Tx(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }
// Reads an answer as trimmed text, so a value made of spaces counts as empty in the isEmpty tests
// that decide between forms.
QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString().trimmed(); }
// An invalid date becomes an empty text, which leaves a date prompt blank. The format yields 8
// characters, the length given to the date edits, and drops the century: 5 March 2024 is
// "05/03/24".
QString DataText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString(); }
// A null widget matches no name, so a notification without a control falls past the branches that
// test for one. Case is ignored in the comparison.
bool EsControl(QWidget* c, const char* nom) { return c != nullptr && c->objectName().compare(L(nom), Qt::CaseInsensitive) == 0; }

tZ72DialegDefObjecteFormulari Titol(int id, const char* text)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteTitol;
    q.TexteLabelSenseTag = Tx(id, text);
    q.Color = ColorInformesPagaments;
    return q;
}
tZ72DialegDefObjecteFormulari Info(const QString& text)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteRectangleAmbInfo;
    q.TexteLabelSenseTag = text;
    q.Color = ColorInformesPagaments;
    return q;
}
// Puts a fixed value into the form under a prompt's name, so that later code reads it with the
// same lookup as an answer the user gave.
tZ72DialegDefObjecteFormulari Constant(const char* nom, const QVariant& valor)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    q.Name = L(nom);
    q.ValorPredefinit = valor;
    return q;
}
// The formula is a list of items joined by "#", each written as condition$document. A last item
// without a condition covers whatever the earlier ones did not match.
tZ72DialegDefObjecteFormulari NomLlistat(const QString& formula)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    q.CalculNomInforme = formula;
    return q;
}
// With id 0 the label stays empty and text is ignored. Blank answers are accepted by default, so a
// form that needs a value has to check it itself.
tZ72DialegDefObjecteFormulari Preg(const char* nom, int id, const char* text, tZ72PregTipus tipus, tZ72TipusInicialitzacio ini)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjectePreg;
    q.Name = L(nom);
    q.TexteLabelSenseTag = id != 0 ? Tx(id, text) : QString();
    q.TipusPreg = tipus;
    q.TipusInicialitzacioPreg = ini;
    q.AdmetBuit = true;
    return q;
}
// longitud sets both the visible width and the maximum typed length; a caller that wants them
// different must change one afterwards. Id 0 means no label, as in Preg.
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
// text holds the caption and then the options, separated by "$", and valors holds the answers in
// the same order. "Documento$Cheques$Pagarés" with "0$1" answers "1" for the second option. Both
// lists must change together. The first option starts selected unless the caller changes the
// index.
tZ72DialegDefObjecteFormulari Radio(const char* nom, int id, const char* text, const char* valors, int columnes = 2)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.ValorsResultatRadiooCombo = L(valors);
    q.NumeroColumnes = columnes;
    q.ItemIndexPredefinitRadiooCombo = 0;
    return q;
}
// valors gives the checked answer first and the unchecked one second, so "1$0" and "S$N" both put
// the affirmative value in front.
tZ72DialegDefObjecteFormulari Casella(const char* nom, int id, const char* text, const char* valors, bool marcada)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteCheckBox;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.ValorsResultatChecked_NoChecked = L(valors);
    q.CheckBoxValorPredefinitNoChecked = marcada;
    return q;
}
tZ72DialegDefObjecteFormulari PreguntaIdioma()
{
    // The language is kept as a prompt that is permanently hidden by its formula. It exists so
    // that a change of supplier can write it and Destinatari can read it back at printing time.
    auto q = Preg("Numero_Idioma", 0, "", tZ72PregKDIdioma, tZ72iCap);
    q.FormulaVisible = L("FALSE");
    return q;
}

// Copies the supplier and language answers to the recipient options of the correspondence. It must
// run before the base class prints, because the base call receives the same option set.
void Destinatari(tZ72Opcions& o)
{
    o.fPosaValorOpcio(L("{TablaDestinatarioCorrespondencia}"), L("KDPRO"));
    o.fPosaValorOpcio(L("{NumeroDestinatarioCorrespondencia}"), Opcio(o, "Numero_Proveedor"));
    o.fPosaValorOpcio(L("{IdiomaDestinatarioCorrespondencia}"), Opcio(o, "Numero_Idioma"));
}

// The supplier's language into "Numero_Idioma" when the supplier prompt changes.
void IdiomaProveidor(tZ72DadesDeThread* t, tZ72Opcions& cv, const tZ72Opcions& r)
{
    // Zero is what goes on to the language lookup when no supplier number is read from the answer.
    qint64 p = 0;
    EnterResposta(r, "Numero_Proveedor", p, true);
    cv.fPosaValorOpcio(L("Numero_Idioma"), tKDPACC_B::IdiomaProveidor(t, p));
}

// The document names of cheques and notes for the list formula: the user's and the master's.
QString FormulaXecsPagares(tZ72DadesDeThread* t)
{
    // The same marks follow both document names; they are part of the formula text and come after
    // the name, before any "#".
    const QString marca = L("{NoRectificable}{NoPautado}{NoIdioma}");
    // The result has the shape "Documentos.ItemIndex=0$cheque document#note document". The second
    // item has no condition, so it serves the notes. Each name is resolved in three steps: the
    // user's format code, the forced code for it, and the document that code runs.
    return L("Documentos.ItemIndex=0$") + tKDPACC_B::NomDocument(tKDPACC_B::FormatForcat(tKDPACC_B::FormatUsuari(t, false))) + marca +
           L("#") + tKDPACC_B::NomDocument(tKDPACC_B::FormatForcat(tKDPACC_B::FormatUsuari(t, true))) + marca;
}

// The choice of formats of one kind: the master and every format the users made for the group,
// the user's own preselected.
tZ72DialegDefObjecteFormulari ComboFormats(tZ72DadesDeThread* t, bool parPagares, QStringList& parValors)
{
    // parValors is an output as well as the source of the combo's answers. The caller builds
    // formulas from positions in it, so its order must stay equal to the order of the captions.
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteCombo;
    q.Name = L(parPagares ? "FormatoPag" : "FormatoXec");
    QString noms, codis, opcions;
    int triat = -1;
    // Without a thread of its own the list is composed with the main thread's data, and with a
    // null context if the global object does not exist either.
    tZ72DadesDeThread* context = t != nullptr ? t : ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    ComposaNomFormat(L(parPagares ? "KDPARP" : "KDPARX"), noms, codis, triat, opcions, context, true, true);
    // Splitting an empty text would give a list with one empty entry, which would show as a blank
    // format, so the empty case is handled apart.
    QStringList captions = noms.isEmpty() ? QStringList() : noms.split(u'$');
    parValors = codis.isEmpty() ? QStringList() : codis.split(u'$');
    // The built-in master, when the installation's archive does not list it.
    const QString master = L(parPagares ? "MPARP01" : "MPARX01");
    // Caption and code are both put in front, which keeps the two lists parallel. Adding to one
    // alone would shift every later format by one place.
    if (!parValors.contains(master, Qt::CaseInsensitive)) {
        captions.prepend(Tx(parPagares ? 48068 : 48067, parPagares ? "Pagaré" : "Cheque"));
        parValors.prepend(master);
    }
    // Codes that run the same document are one format ("KDPARX01" is the master "MPARX01").
    const QString usuari = tKDPACC_B::NomDocument(tKDPACC_B::FormatForcat(tKDPACC_B::FormatUsuari(t, parPagares)));
    // The search compares the documents that the codes lead to, not the codes themselves, and
    // stops at the first match. -1 means that none was found.
    qsizetype index = -1;
    for (qsizetype k = 0; k < parValors.size() && index < 0; ++k)
        if (tKDPACC_B::NomDocument(tKDPACC_B::FormatForcat(parValors[k])).compare(usuari, Qt::CaseInsensitive) == 0)
            index = k;
    // A format of the user's that is gone runs the master, as the printing does.
    if (index < 0)
        index = parValors.indexOf(master);
    // The caption is the first "$" part and the format names follow, the same layout that Radio
    // uses.
    q.TexteLabelSenseTag = Tx(48662, "Formato") + u'$' + captions.join(u'$');
    q.ValorsResultatRadiooCombo = parValors.join(u'$');
    q.ItemIndexPredefinitRadiooCombo = int(index);
    q.Longitud = 25;
    // The two combos exclude each other: the one for the document kind not chosen is hidden,
    // though both stay in the form and both have an answer.
    q.FormulaVisible = parPagares ? L("(Documentos.ItemIndex=1)") : L("(Documentos.ItemIndex=0)");
    return q;
}

}  // namespace

// --- Cheques and promissory notes -------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDPACCF::DefineixPreguntes(tZ72DadesDeThread* t, const tZ72Opcions& c)
{
    // The form has two shapes. Without a series or advances in the options it asks for a
    // remittance and a supplier; with either of them it prints for one known supplier and asks for
    // the format. These are the starting printer and tray values handed to FormatUsuari for each
    // kind.
    int impXec = 1, safXec = 0, impPag = 1, safPag = 0;
    tKDPACC_B::FormatUsuari(t, false, &impXec, &safXec);
    tKDPACC_B::FormatUsuari(t, true, &impPag, &safPag);
    const QString serie = Opcio(c, "Serie"), anticips = Opcio(c, "EntregasACuenta");
    tZ72LisrDefArrayObjecteFormulari r;
    // The special validation is set so that changing the document kind is notified;
    // NotificacioCanviPregunta then swaps printer and tray.
    auto documents = Radio("Documentos", 48051, "Documento$Cheques$Pagarés", "0$1");
    documents.TeValidacioEspecial = true;
    // The first pair is the printer and tray in force, and it starts with the cheque's because
    // option 0 is preselected. The other four values keep both pairs at hand, so a change of
    // document needs no new lookup of the user's formats.
    r << Constant("{NumeroImpresoraDefUsu}", impXec) << Constant("{NumeroBandeja}", safXec)
      << Constant("NumeroImpresoraXec", impXec) << Constant("NumeroBandejaXec", safXec)
      << Constant("NumeroImpresoraPag", impPag) << Constant("NumeroBandejaPag", safPag);
    // Both values must be empty to get the list form. A count of "0" is not empty, so a supplier
    // opened with zero advances still gets the single form.
    if (serie.isEmpty() && anticips.isEmpty()) {
        r << Titol(48050, "Cheques y pagarés");
        r << documents;
        auto remesa = Preg("Numero_Remesa", 48054, "Número de remesa", tZ72PregKDRemesesPagaments, tZ72iValorActual);
        remesa.ValorPredefinit = L("0000");
        r << remesa;
        auto prov = Preg("Numero_Proveedor", 48055, "Proveedor", tZ72PregKDPRO, tZ72iTodos);
        prov.TeValidacioEspecial = true;
        r << prov << PreguntaIdioma();
        r << Casella("Agrupar_Proveedor", 48056, "Agrupar los recibos de cada proveedor", "1$0", true);
        // This constant is true here and false in the single form, which tells the two shapes
        // apart once the answers are collected.
        r << Constant("Lista", true);
        r << NomLlistat(FormulaXecsPagares(t));
        return r;
    }
    // An empty text converts to 0, so for a reception n is 0 and the advance combo below ends up
    // hidden.
    const int n = anticips.toInt();
    r << Info(Tx(48060, "Proveedor") + u' ' + Opcio(c, "Proveedor") + u'\r' + Opcio(c, "NombreProveedor"));
    if (serie.isEmpty() && n != 0)
        r << Titol(48063, "Cheques y pagarés de anticipos");
    else {
        auto titol = Titol(48061, "Cheques y pagarés de la recepción");
        titol.TexteLabelSenseTag += L("  ") + serie + u'/' + Opcio(c, "NumeroRecepcion");
        r << titol;
    }
    r << documents;
    // Filled by ComboFormats and used further down to write one formula item per format, so the
    // combos must be built before the formula.
    QStringList xecs, pagares;
    r << ComboFormats(t, false, xecs) << ComboFormats(t, true, pagares);
    tZ72DialegDefObjecteFormulari anticip;
    anticip.Tipus = tZ72DialegDefTipusObjecteCombo;
    anticip.Name = L("Anticipo");
    QStringList nums;
    // Advances are numbered from 1 and the latest is preselected. With n = 3 the choices are
    // "1$2$3" and the index is 2. With n = 0 the list is empty, max keeps the index at 0 instead
    // of -1, and the condition 1=2 hides the combo.
    for (int k = 1; k <= n; ++k)
        nums << QString::number(k);
    anticip.TexteLabelSenseTag = Tx(48064, "Anticipo") + u'$' + nums.join(u'$');
    anticip.ValorsResultatRadiooCombo = nums.join(u'$');
    anticip.ItemIndexPredefinitRadiooCombo = std::max(0, n - 1);
    anticip.Longitud = 25;
    if (n == 0)
        anticip.FormulaVisible = L("(1=2)");
    r << anticip;
    // The known reception and supplier go in as constants under the names that the prompts have
    // elsewhere, so Destinatari and the printing read them without knowing which form was shown.
    r << Constant("Serie", serie) << Constant("Numero_Recepcion", Opcio(c, "NumeroRecepcion").toLongLong())
      << Constant("Numero_Proveedor", Opcio(c, "Proveedor")) << Constant("Numero_Idioma", Opcio(c, "IdiomaProveedor").toInt())
      << Constant("Lista", false);
    // One item is written for each pair of document kind and format position. The second cheque
    // format gives "(Documentos.ItemIndex=0) AND (FormatoXec.ItemIndex=1)$" followed by its
    // document and marks. The position k is valid because the combos took their answers from these
    // same lists.
    QStringList items;
    const QString marca = L("{NoRectificable}{NoPautado}{NoIdioma}");
    for (int k = 0; k < xecs.size(); ++k)
        items << QStringLiteral("(Documentos.ItemIndex=0) AND (FormatoXec.ItemIndex=%1)$").arg(k) +
                     tKDPACC_B::NomDocument(tKDPACC_B::FormatForcat(xecs[k])) + marca;
    for (int k = 0; k < pagares.size(); ++k)
        items << QStringLiteral("(Documentos.ItemIndex=1) AND (FormatoPag.ItemIndex=%1)$").arg(k) +
                     tKDPACC_B::NomDocument(tKDPACC_B::FormatForcat(pagares[k])) + marca;
    r << NomLlistat(items.join(u'#'));
    return r;
}

// The base class goes first and its refusal ends the notification. New values are written to cv
// while the current answers are read from r.
bool TKDPACCF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    if (!tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r))
        return false;
    if (EsControl(c, "Documentos")) {
        // The comparison is with the radio's answer "1", not with its caption, so it does not
        // depend on the language of the form.
        const bool pagares = Opcio(r, "Documentos") == QLatin1String("1");
        cv.fPosaValorOpcio(L("{NumeroImpresoraDefUsu}"), r.fBuscaValorOpcio(L(pagares ? "NumeroImpresoraPag" : "NumeroImpresoraXec")));
        cv.fPosaValorOpcio(L("{NumeroBandeja}"), r.fBuscaValorOpcio(L(pagares ? "NumeroBandejaPag" : "NumeroBandejaXec")));
    } else if (EsControl(c, "Numero_Proveedor")) {
        IdiomaProveidor(t, cv, r);
    }
    return true;
}

// Completes the options with the format of the chosen kind and the recipient, then lets the base
// class print. All the options have to be in place before that last call.
void TKDPACCF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    // The list form has no format combos, so its document stays the one picked by the name
    // formula.
    if (!tKDPACC_B::EsLlista(o)) {
        const bool pagares = Opcio(o, "Documentos") == QLatin1String("1");
        const QString format = Opcio(o, pagares ? "FormatoPag" : "FormatoXec");
        o.fPosaValorOpcio(L("Formato"), format);
        const QString forcat = tKDPACC_B::FormatForcat(format);
        o.fPosaValorOpcio(L("FormatoForzado"), forcat);
        // An empty forced code leaves the document name as it was; a filled one replaces it with
        // the document which that code runs.
        if (!forcat.isEmpty())
            o.fPosaValorOpcio(L("NombreDocumento"), tKDPACC_B::NomDocument(forcat));
    }
    Destinatari(o);
    // The cheques are rows of this thread's working table: the preview renders them here.
    o.fPosaValorOpcio(L("{No_Threaded}"), L("S"));
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDPACCF::Previ(tLLComponent& c) { return tKDPACC_B::Previ(c); }

tZ72LisrDefArrayObjecteFormulari TKDPACIF::DefineixPreguntes(tZ72DadesDeThread* t, const tZ72Opcions&)
{
    // The manual cheque or note takes its data from the prompts, with the supplier and the
    // reception number checked as they are entered.
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(48000, "Cheque o pagaré manual");
    auto documents = Radio("Documentos", 48001, "Documento$Cheque$Pagaré", "0$1");
    documents.TeValidacioEspecial = true;
    r << documents;
    auto prov = Preg("Numero_Proveedor", 48004, "Proveedor", tZ72PregKDPRO, tZ72iCap);
    prov.TeValidacioEspecial = true;
    r << prov;
    auto empresa = Edit("Empresa", 0, "", tCaracter, 30);
    empresa.CoordenadaX = 181;
    // The name can be typed when the supplier number is filled in and its value is zero. "0" opens
    // the field; "125" keeps it closed, since the name is then looked up; a blank number keeps it
    // closed too.
    empresa.FormulaEnabled = L("Numero_Proveedor.Text <> '' AND Val(Numero_Proveedor.Text)=0");
    r << empresa << PreguntaIdioma();
    auto serie = Preg("Serie", 48031, "Serie", tZ72PregSeriesAmbN, tZ72iValorActual);
    serie.ValorPredefinit = L("A");
    serie.TeValidacioEspecial = true;
    r << serie;
    auto recepcio = Edit("Numero_Recepcion", 48006, "Recepción", tNumericPositiu, 6);
    recepcio.TeValidacioEspecial = true;
    r << recepcio;
    r << Edit("Numero_Recibo", 48007, "Recibo", tNumericPositiu, 2);
    auto venciment = Edit("Fecha_Vencimiento", 48008, "Vencimiento", tData, 8);
    // The proposed due date is the working date of the receipts, shown in the two-digit-year form
    // of DataText.
    venciment.ValorPredefinit = DataText(DataTreballRebuts());
    r << venciment;
    auto import = Edit("Importe", 48009, "Importe", tMoneda, 10);
    import.LongitudDecimals = 2;
    r << import;
    r << NomLlistat(FormulaXecsPagares(t));
    return r;
}

// Two prompts have their own handling: the supplier fills in name and language, and the reception
// number must belong to that supplier. Other controls are accepted once the base class agrees.
bool TKDPACIF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    if (!tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r))
        return false;
    if (EsControl(c, "Numero_Proveedor")) {
        qint64 prov = 0;
        EnterResposta(r, "Numero_Proveedor", prov, true);
        // Name and language are cleared before the lookup, so data of the previous supplier cannot
        // remain beside a new number. For zero or no supplier the cleared values are the final
        // ones, and the name may then be typed.
        cv.fPosaValorOpcio(L("Empresa"), QString());
        cv.fPosaValorOpcio(L("Numero_Idioma"), 0);
        if (prov <= 0)
            return true;
        QString empresa;
        int idioma = 0;
        // A supplier whose data cannot be obtained makes the change be refused.
        if (!tKDPACI_B::DadesProveidor(t, prov, empresa, idioma))
            return false;
        cv.fPosaValorOpcio(L("Empresa"), empresa);
        cv.fPosaValorOpcio(L("Numero_Idioma"), idioma);
        return true;
    }
    if (EsControl(c, "Numero_Recepcion")) {
        qint64 recepcio = 0, prov = 0;
        // The reception is optional: a blank number, or one that cannot be read, is accepted
        // without a check.
        if (Opcio(r, "Numero_Recepcion").isEmpty() || !EnterResposta(r, "Numero_Recepcion", recepcio))
            return true;
        EnterResposta(r, "Numero_Proveedor", prov, true);
        // The series takes part in the lookup because a reception is identified here by series and
        // number together. If its supplier differs from the one entered, the change is refused
        // with a message.
        if (tKDPACI_B::ProveidorDeRecepcio(t, Opcio(r, "Serie"), recepcio) != prov) {
            m = Tx(48020, "La recepción no existe o pertenece a otro proveedor.");
            return false;
        }
    }
    return true;
}

void TKDPACIF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    // The recipient is taken from the supplier and language answers, so it has to be set after the
    // prompts are closed and before the base class prints.
    Destinatari(o);
    o.fPosaValorOpcio(L("{No_Threaded}"), L("S"));
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDPACIF::Previ(tLLComponent& c) { return tKDPACI_B::Previ(c); }

// --- Receipts ----------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDPAPPF::DefineixPreguntes(tZ72DadesDeThread* t, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    // When the caller supplies a supplier, no prompt is shown beyond the information box. The
    // number must be filled in, while for the name it is enough that the option exists, even if
    // blank.
    if (!Opcio(c, "NumeroProveidor").isEmpty() && c.ExisteixOpcio(L("NomProveidor"))) {
        r << Info(Tx(48060, "Proveedor") + L("  ") + Opcio(c, "NumeroProveidor") + u'\r' + Opcio(c, "NomProveidor"));
        r << Titol(47870, "Recibos del proveedor");
        // These constants take the place of the prompts and are as wide as possible: a condition
        // that is true for any series and dates from 1900 to 3000. The document is then fixed to
        // KDPAPP03, the one the full form uses for a single supplier.
        r << Constant("Expresion_Serie", L("(1=1)")) << Constant("Numero_Proveedor", Opcio(c, "NumeroProveidor").toInt())
          << Constant("Fecha_Inicial", QDate(1900, 1, 1)) << Constant("Fecha_Final", QDate(3000, 12, 31)) << Constant("Modalidad", L("0"));
        r << NomLlistat(L("KDPAPP03"));
        return r;
    }
    // The reception range is read for series A because that is the series proposed below; changing
    // one default means changing the other.
    const auto recepcions = DonaRecepcionsSerie(t, L("A"));
    const auto dates = DonaVencimentsPendents(t);
    r << Titol(47850, "Recibos de proveedores");
    // The answers "0" to "4" equal the option positions, so the formulas can test ItemIndex while
    // NotificacioCanviPregunta tests the answer text. Inserting an option in the middle would
    // shift both.
    auto tipus = Radio("Tipo", 47851, "Listado$Recepciones$Vencimientos$Proveedor$Todos$Remesa", "0$1$2$3$4");
    tipus.MostrarMarc = true;
    tipus.ItemIndexPredefinitRadiooCombo = 2;
    tipus.TeValidacioEspecial = true;
    r << tipus;
    auto serie = Preg("Serie", 47857, "Serie", tZ72PregSeriesAmbN, tZ72iValorActual);
    serie.ValorPredefinit = L("A");
    serie.FormulaEnabled = L("(Tipo.ItemIndex <> 3)");
    serie.TeValidacioEspecial = true;
    r << serie;
    auto prov = Preg("Numero_Proveedor", 47859, "Proveedor", tZ72PregKDPRO, tZ72iCap);
    // The supplier prompt gives way to the remittance prompt for type 4. For the other types it is
    // visible, but can be filled in just for type 2.
    prov.FormulaVisible = L("(Tipo.ItemIndex <> 4)");
    prov.FormulaEnabled = L("(Tipo.ItemIndex = 2)");
    r << prov;
    auto remesa = Preg("Numero_Remesa", 48469, "Remesa", tZ72PregKDRemesesPagaments, tZ72iUltim);
    remesa.Longitud = 4;
    remesa.LongitudMaxima = 4;
    remesa.FormulaVisible = L("(Tipo.ItemIndex = 4)");
    r << remesa;
    auto ri = Edit("Recepcion_Inicial", 47860, "Desde recepción", tNumeric, 7);
    ri.ValorPredefinit = QString::number(recepcions.first);
    ri.FormulaVisible = L("(Tipo.ItemIndex = 0)");
    r << ri;
    auto rf = Edit("Recepcion_Final", 47861, "Hasta recepción", tNumeric, 7);
    rf.ValorPredefinit = QString::number(recepcions.second);
    rf.FormulaVisible = L("(Tipo.ItemIndex = 0)");
    rf.CoordenadaX = 428;
    r << rf;
    auto di = Edit("Fecha_Inicial", 47862, "Desde vencimiento", tData, 8);
    di.ValorPredefinit = DataText(dates.first);
    // Listing by reception uses the reception range, so the dates are hidden there. For type 3,
    // which lists everything, they are visible but locked.
    di.FormulaVisible = L("(Tipo.ItemIndex <> 0)");
    di.FormulaEnabled = L("(Tipo.ItemIndex <> 3)");
    r << di;
    auto df = Edit("Fecha_Final", 47863, "Hasta vencimiento", tData, 8);
    df.ValorPredefinit = DataText(dates.second);
    df.FormulaVisible = L("(Tipo.ItemIndex <> 0)");
    df.FormulaEnabled = L("(Tipo.ItemIndex <> 3)");
    df.CoordenadaX = 403;
    r << df;
    r << Radio("Modalidad", 47864, "Modalidad$Detallado$Resumido", "0$1");
    // Type 2 leads to two documents: KDPAPP03 with a supplier and KDPAPP06 without one. Trim makes
    // a number typed as spaces count as none. The other types have one document each.
    r << NomLlistat(L("(Tipo.itemindex=0)$KDPAPP01#(Tipo.itemindex=1)$KDPAPP02#((Tipo.itemindex=2) AND "
                      "(Trim(Numero_Proveedor.Text)<>''))$KDPAPP03#((Tipo.itemindex=2) AND (Trim(Numero_Proveedor.Text)=''))"
                      "$KDPAPP06#(Tipo.itemindex=3)$KDPAPP04#(Tipo.itemindex=4)$KDPAPP05#"));
    return r;
}

// Three things happen after the base class agrees: the remittance number is padded, a new series
// reloads the reception range, and a new type fills in empty dates.
bool TKDPAPPF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    if (!tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r))
        return false;
    const QString tipus = Opcio(r, "Tipo");
    // The padding is done at any notification while type 4 is selected, whichever prompt changed:
    // "7" becomes "0007".
    if (tipus == QLatin1String("4"))
        cv.fPosaValorOpcio(L("Numero_Remesa"), OmpleEsquerra(Opcio(r, "Numero_Remesa"), 4, L("0")));
    // The series matters to the range just for type 0. There it is required, and the reception
    // limits are replaced by those of the new series, including any typed by hand.
    if (EsControl(c, "Serie") && tipus == QLatin1String("0")) {
        if (Opcio(r, "Serie").isEmpty()) {
            m = Tx(47881, "Indique la serie.");
            return false;
        }
        const auto rec = DonaRecepcionsSerie(t, Opcio(r, "Serie"));
        cv.fPosaValorOpcio(L("Recepcion_Inicial"), QString::number(rec.first));
        cv.fPosaValorOpcio(L("Recepcion_Final"), QString::number(rec.second));
        return true;
    }
    // Dates are proposed when the type changes and the first date is blank; a date already present
    // is left alone, and so is its partner.
    if (!EsControl(c, "Tipo") || !Opcio(r, "Fecha_Inicial").isEmpty())
        return true;
    const auto d = DonaVencimentsPendents(t);
    const bool ambSerie = !Opcio(r, "Serie").isEmpty();
    // Types 1 and 2 with a series start at the first pending due date; the rest start on 1 January
    // of the financial year. For 2005 the remainder is 5, which is padded to give "01/01/05";
    // without the padding the date would lack a digit.
    cv.fPosaValorOpcio(L("Fecha_Inicial"), (tipus == QLatin1String("1") || tipus == QLatin1String("2")) && ambSerie
                                               ? DataText(d.first)
                                               : L("01/01/") + QString::number(AnyExercici(t) % 100).rightJustified(2, u'0'));
    // Type 1 with a series ends at the working date, while the other cases run to the last pending
    // due date.
    cv.fPosaValorOpcio(L("Fecha_Final"), tipus == QLatin1String("1") && ambSerie ? DataText(DataTreballRebuts()) : DataText(d.second));
    return true;
}

void TKDPAPPF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}
bool TKDPAPPF::Previ(tLLComponent& c) { return tKDPAPP_B::Previ(c); }

// --- Advances ---------------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDPAANF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(47925, "Anticipos a proveedores");
    auto prov = Preg("Numero_Proveedor", 47927, "Proveedor", tZ72PregKDPRO, tZ72iCap);
    prov.Longitud = 4;
    prov.LongitudMaxima = 4;
    r << prov;
    r << Radio("Modalidad", 47928, "Modalidad$Detallado$Resumido", "0$1");
    // Two choices give four documents. In the two final digits, the first is 0 for detailed and 1
    // for summarised, and the second is 1 with a supplier and 2 without: a summary for all
    // suppliers is KDPAAN12.
    r << NomLlistat(L("(Numero_Proveedor.Text='') AND (Modalidad.ItemIndex=0)$KDPAAN02#(Numero_Proveedor.Text='') AND "
                      "(Modalidad.ItemIndex=1)$KDPAAN12#(Numero_Proveedor.Text<>'') AND (Modalidad.ItemIndex=0)$KDPAAN01#"
                      "(Numero_Proveedor.Text<>'') AND (Modalidad.ItemIndex=1)$KDPAAN11#"));
    return r;
}
bool TKDPAANF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    return tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r);
}
void TKDPAANF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}
bool TKDPAANF::Previ(tLLComponent& c) { return tKDPAAN_B::Previ(c); }

// --- Receipts of a remittance ------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDPALRF::DefineixPreguntes(tZ72DadesDeThread* t, const tZ72Opcions&)
{
    // The proposed remittance is looked up first because the due dates offered below are taken
    // from it.
    const QString primera = PrimeraRemesaPagaments(t);
    const auto dates = DonaVencimentsRemesa(t, primera);
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(47950, "Recibos de una remesa");
    auto remesa = Preg("Numero_Remesa", 47951, "Remesa", tZ72PregKDRemesesPagaments, tZ72iValorActual);
    remesa.Longitud = 4;
    remesa.LongitudMaxima = 4;
    remesa.ValorPredefinit = primera;
    remesa.TeValidacioEspecial = true;
    r << remesa;
    auto vi = Edit("Vencimiento_Inicial", 47955, "Desde vencimiento", tData, 8);
    vi.ValorPredefinit = DataText(dates.first);
    r << vi;
    auto vf = Edit("Vencimiento_Final", 47956, "Hasta vencimiento", tData, 8);
    vf.ValorPredefinit = DataText(dates.second);
    vf.CoordenadaX = 403;
    r << vf;
    r << Radio("Modalidad", 47952, "Modalidad$Detallado$Resumido", "0$1");
    return r;
}
bool TKDPALRF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    if (!tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r))
        return false;
    if (EsControl(c, "Numero_Remesa")) {
        // A new remittance replaces both dates with its own, even if they were typed by hand. A
        // date that is not valid leaves its prompt blank.
        const auto d = DonaVencimentsRemesa(t, Opcio(r, "Numero_Remesa"));
        cv.fPosaValorOpcio(L("Vencimiento_Inicial"), DataText(d.first));
        cv.fPosaValorOpcio(L("Vencimiento_Final"), DataText(d.second));
    }
    return true;
}
void TKDPALRF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}
bool TKDPALRF::Previ(tLLComponent& c) { return tKDPALR_B::Previ(c); }

// --- Letters ------------------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDPANXF::DefineixPreguntes(tZ72DadesDeThread* t, const tZ72Opcions&)
{
    const QString primera = PrimeraRemesaPagaments(t);
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(48100, "Cartas a proveedores");
    r << Radio("Documento", 48101, "Documento$Cheque$Pagaré", "0$1");
    r << Radio("Modalidad", 48104, "Modalidad$Una por proveedor$Detallada", "0$1");
    auto remesa = Preg("Numero_Remesa", 48107, "Remesa", tZ72PregKDRemesesPagaments, tZ72iValorActual);
    remesa.Longitud = 4;
    remesa.LongitudMaxima = 4;
    remesa.ValorPredefinit = primera;
    remesa.TeValidacioEspecial = true;
    r << remesa;
    auto banc = Edit("Banco", 48108, "Banco", tCaracter, 25);
    // The bank text starts with the description for the proposed remittance, so the two prompts
    // agree when the form opens.
    banc.ValorPredefinit = DescripcioBancRemesa(L("IDDLG_KDPAGR"), primera, t);
    r << banc;
    auto prov = Preg("Numero_Proveedor", 48109, "Proveedor", tZ72PregKDPRO, tZ72iTodos);
    prov.TeValidacioEspecial = true;
    r << prov << PreguntaIdioma();
    auto agrupar = Casella("AgruparProveedor", 48110, "Agrupar por proveedor", "S$N", true);
    // Grouping can be chosen just for the detailed letter, since the other modality already makes
    // one per supplier.
    agrupar.FormulaEnabled = L("(Modalidad.ItemIndex=1)");
    r << agrupar;
    // Three of the four combinations are spelled out. The last item has no condition and covers
    // the remaining one, the detailed letter for notes, so it has to stay at the end.
    r << NomLlistat(L("(Documento.itemindex=0) and (Modalidad.itemindex=0)$KDPANX01{NoPautado}{NoIdioma}#(Documento.itemindex=1) "
                      "and (Modalidad.itemindex=0)$KDPANX02{NoPautado}{NoIdioma}#(Documento.itemindex=0) and "
                      "(Modalidad.itemindex=1)$KDPANX03{NoPautado}{NoIdioma}#KDPANX04{NoPautado}{NoIdioma}"));
    return r;
}
bool TKDPANXF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    if (!tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r))
        return false;
    if (EsControl(c, "Numero_Remesa")) {
        const QString banc = DescripcioBancRemesa(L("IDDLG_KDPAGR"), Opcio(r, "Numero_Remesa"), t);
        // If the remittance yields no bank description, the text already in the prompt is kept
        // instead of being blanked.
        if (!banc.isEmpty())
            cv.fPosaValorOpcio(L("Banco"), banc);
    } else if (EsControl(c, "Numero_Proveedor")) {
        IdiomaProveidor(t, cv, r);
    }
    return true;
}
void TKDPANXF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    // Letters are addressed to the supplier in their own language, so the recipient options are
    // needed before printing starts.
    Destinatari(o);
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}
bool TKDPANXF::Previ(tLLComponent& c) { return tKDPANX_B::Previ(c); }

// --- Payments made -------------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDPALPF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(48200, "Pagos realizados");
    // The answers here are conditions on R_IMP_PAG and R_IMP_REC instead of digits. The second
    // repeats the first and adds a test, so paid advances are a subset of the paid receipts. Code
    // that tests the type should go by its position, as the formulas below do.
    r << Radio("Tipo", 48201, "Listado$Recibos pagados$Anticipos pagados", "(R_IMP_PAG<>0)$(R_IMP_PAG<>0) AND (R_IMP_REC<>0)");
    auto serie = Preg("Serie", 48204, "Serie", tZ72PregSeriesAmbN, tZ72iValorActual);
    serie.ValorPredefinit = L("A");
    // The series prompt is locked for advances, the second type, although its value stays in the
    // answers.
    serie.FormulaEnabled = L("(Tipo.itemindex=0)");
    r << serie;
    r << Radio("Modalidad", 48205, "Modalidad$Detallado$Resumido", "0$1");
    r << NomLlistat(L("(Tipo.itemindex=0)$KDPALP01#(Tipo.itemindex=1)$KDPALP02#"));
    return r;
}
bool TKDPALPF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    return tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r);
}
void TKDPALPF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}
bool TKDPALPF::Previ(tLLComponent& c) { return tKDPALP_B::Previ(c); }

// --- The group -------------------------------------------------------------------------------------------------

tZ72PropietatsGrupLlistes TKDPagosInformesDEFF::DefineixPropietatsGrupLlistes()
{
    // The default list is given by its tag, 47850, which is the tag of TKDPAPPF in the fixed
    // lists; the two must stay equal.
    tZ72PropietatsGrupLlistes p;
    p.NumTagMenu = OperacioInformesPagaments;
    p.NumTagCaption = 47800;
    p.NumTagProgramables = 47804;
    p.Color = ColorInformesPagaments;
    p.TagLlistaPredefinida = 47850;
    p.TagMantenimentAssociat = 21059;
    return p;
}

tZ72ArrayDefLlistesFixes TKDPagosInformesDEFF::DefineixArrayLlistesFixes()
{
    // Lists are named by text, so each name must match a class that RegistraInformesPagaments
    // registers. For the forms defined above, the first number is also the text id of their title.
    // The second number identifies the list: 5740 is the one MostraImpressioXecs opens.
    return {
        {L("TKDPAPPF"), 47850, 5710, {}},     {L("TKDPAANF"), 47925, 5715, {}}, {L("TKDPALRF"), 47950, 5720, {}},
        {L("TKDPACIF"), 48000, 5730, L("U")}, {L("TKDPACCF"), 48050, 5740, L("U")}, {L("TKDPANXF"), 48100, 5750, {}},
        {L("TKDPAGRF"), 48150, 5760, {}},     {L("TKDPALPF"), 48200, 5770, {}},
    };
}

tZ72ArrayDefLlistesUsuari TKDPagosInformesDEFF::DefineixArrayLlistesUsuari()
{
    // The class name has to match the one registered for the user's own lists.
    return {{L("tKDLISRDefProgramablesUsuarioPagos"), L("PAG"), 47801, false}};
}

tZ72ArrayDefGraficsUsuari TKDPagosInformesDEFF::DefineixArrayGraficsUsuari() { return {{L("PAG"), 47803}}; }

// Makes the classes known before a window refers to them by name. Both functions that open a
// window call it each time, so it can run repeatedly in one session. A new list needs a line here
// as well as an entry in the fixed lists.
void RegistraInformesPagaments()
{
    RegistraClasseLlista(ClasseLlista<TKDPAPPF>());
    RegistraClasseLlista(ClasseLlista<TKDPAANF>());
    RegistraClasseLlista(ClasseLlista<TKDPALRF>());
    RegistraClasseLlista(ClasseLlista<TKDPACIF>());
    RegistraClasseLlista(ClasseLlista<TKDPACCF>());
    RegistraClasseLlista(ClasseLlista<TKDPANXF>());
    RegistraClasseLlista(ClasseLlista<TKDPAGRF>());
    RegistraClasseLlista(ClasseLlista<TKDPAGRVF>());
    RegistraClasseLlista(ClasseLlista<TKDPALPF>());
    RegistraClasseLlista(ClasseLlista<tKDLISRDefProgramablesUsuarioPagos>());
}

// Returns a function that creates a new group definition at each call and passes its ownership to
// the caller.
tZ72ClasseLlistDEFF ClasseInformesPagaments()
{
    return [] { return std::unique_ptr<tZ72LlistDEFF>(new TKDPagosInformesDEFF); };
}

void MostraInformesPagaments(const QString& parLlista)
{
    RegistraInformesPagaments();
    tZ72Opcions o;
    // Without a name the option is left out altogether, so the window does not receive an empty
    // list name.
    if (!parLlista.isEmpty())
        o.fPosaValorOpcio(L("LlistaAMostrar"), parLlista);
    TZ72LLISTF::MostraGrupLlistes(ClasseInformesPagaments()(), o);
}

// Translates the cheque data into the option names that TKDPACCF::DefineixPreguntes reads, such as
// Serie, Proveedor and EntregasACuenta. A name changed on one side must be changed on the other.
tZ72Opcions OpcionsImpressioXecs(const tKDImpressioXecs& x, tKDModeImpressioXecs parMode, const QString& parCaption)
{
    tZ72Opcions o;
    const bool correspondencia = parMode == tKDModeImpressioXecs::Correspondencia;
    // Printer and tray are set to 0 except for correspondence, where the two options are left
    // unset.
    if (!correspondencia) {
        o.fPosaValorOpcio(L("{NumeroImpresoraDefUsu}"), 0);
        o.fPosaValorOpcio(L("{NumeroBandeja}"), 0);
    }
    o.fPosaValorOpcio(L("Serie"), x.Serie.trimmed());
    o.fPosaValorOpcio(L("NumeroRecepcion"), x.NumeroRecepcio.trimmed());
    o.fPosaValorOpcio(L("Proveedor"), x.Proveidor.trimmed());
    o.fPosaValorOpcio(L("NombreProveedor"), x.NomProveidor.trimmed());
    o.fPosaValorOpcio(L("IdiomaProveedor"), QString::number(x.IdiomaProveidor));
    // The count of advances is passed just when there is no series. With series "A" it is blank
    // and the series selects the single form; without a series it is a number, "0" at the least.
    // One of the two is therefore filled in, and the list form is not reached by this route.
    o.fPosaValorOpcio(L("EntregasACuenta"), x.Serie.trimmed().isEmpty() ? QString::number(x.Anticips) : QString());
    // These are the same recipient options that Destinatari writes, set here already so that they
    // are present before any prompt is answered.
    o.fPosaValorOpcio(L("{TablaDestinatarioCorrespondencia}"), L("KDPRO"));
    o.fPosaValorOpcio(L("{NumeroDestinatarioCorrespondencia}"), x.Proveidor.trimmed());
    o.fPosaValorOpcio(L("{IdiomaDestinatarioCorrespondencia}"), QString::number(x.IdiomaProveidor));
    // Direct printing and correspondence each switch on one flag; for any other mode neither is
    // set.
    if (parMode == tKDModeImpressioXecs::Directa)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    if (correspondencia)
        o.fPosaValorOpcio(L("{CorrespondenciaDirecta}"), L("S"));
    o.fPosaValorOpcio(L("CaptionVentana"), parCaption.isEmpty() ? Tx(48050, "Cheques y pagarés") : parCaption);
    return o;
}

// Opens the cheque form directly, without the group window. Registration comes first, and 5740 is
// the number that TKDPACCF has among the fixed lists.
void MostraImpressioXecs(const tKDImpressioXecs& parXecs, tKDModeImpressioXecs parMode, const QString& parCaption)
{
    RegistraInformesPagaments();
    MostraLlistat(ClasseLlista<TKDPACCF>(), 21059, 5740, OpcionsImpressioXecs(parXecs, parMode, parCaption));
}
