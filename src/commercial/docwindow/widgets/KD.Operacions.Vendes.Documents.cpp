// The document window on stored documents: the header's party, series and number checks, the
// party's terms and notes, the party locks and credit warning, finding a document from the
// header and loading it, and starting a new one with the proposed numbers.
#include "KD.Operacions.Vendes.Documents.h"
#include "KD.Operacions.Vendes.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.Risc.h"
#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.PeuFactura.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.FormaPago.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.IdiomaItems.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <cmath>
#include <cstdlib>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// The window's messages while the language catalogue lacks them.
QString TextMissatgeDefecte(int id)
{
    // An id without a case gives a null string, so its wording rests on the language catalogue
    // alone. The placeholders %s are filled later, in order, by TextMissatge. A new case must
    // therefore keep them in the order in which its callers pass the arguments.
    switch (id) {
    case 39206: return S("El tipo de IVA de una línea guardada no es válido; se toma el tipo 1.");
    case 39214: return S("Este cliente lo está modificando el usuario %s en otro puesto.");
    case 39215: return S("Este proveedor lo está modificando el usuario %s en otro puesto.");
    case 39216: return S("No se puede reservar el proveedor: otro puesto lo está usando.");
    case 39224: return S("Este número de pedido ya lo tiene otro pedido del cliente.");
    case 39225: return S("Este número de albarán ya lo tiene otro albarán del proveedor.");
    case 39226: return S("Este número de pedido ya lo tiene otro pedido del cliente: el número vuelve a ser el anterior.");
    case 39227: return S("Este número de albarán ya lo tiene otro albarán del proveedor: el número vuelve a ser el anterior.");
    case 39631: return S("La fecha de entrega no puede ser anterior a la fecha del documento.");
    case 39632: return S("La fecha de salida no puede ser anterior a la fecha del albarán.");
    case 39705: return S("En una plantilla, la forma de pago debe ser como mínimo 0100000.");
    case 39706: return S("En una plantilla, los dos últimos dígitos de la forma de pago no pueden pasar de 12.");
    case 39575: return S("La serie debe ser una letra de la A a la %s o el carácter _");
    case 39578: return S("La serie debe quedar en blanco o ser el carácter _");
    case 39579: return S("No existe esta factura.");
    case 39612: return S("Todavía no hay ninguna plantilla.");
    case 39613: return S("Todavía no hay ningún presupuesto.");
    case 39614: return S("Todavía no hay ningún albarán.");
    case 39615: return S("Número de documento no válido.");
    case 39616: return S("No existe ninguna plantilla con este número.");
    case 39617: return S("No existe ningún presupuesto con este número.");
    case 39618: return S("No existe ningún albarán con este número.");
    case 39619: return S("Este número de plantilla es de otro cliente o de otra serie.");
    case 39620: return S("Este número de presupuesto es de otro cliente o de otra serie.");
    case 39621: return S("Este número de documento es de otro cliente o proveedor, o de otra serie.");
    case 39622: return S("Esta factura es de otro cliente.");
    case 39635: return S("El cliente ha superado su límite de riesgo: no se puede empezar un documento nuevo.");
    case 39636: return S("El proveedor ha superado su límite de riesgo: no se puede empezar un documento nuevo.");
    case 39637: return S("El precliente ha superado su límite de riesgo: no se puede empezar un documento nuevo.");
    case 39642: return S("Atención: el cliente ha superado su límite de riesgo.");
    case 39643: return S("Atención: el proveedor ha superado su límite de riesgo.");
    case 39644: return S("Atención: el precliente ha superado su límite de riesgo.");
    case 39649: return S("Todavía no hay ningún presupuesto de proveedor.");
    case 39650: return S("Todavía no hay ningún pedido.");
    case 39651: return S("El cliente factura por el sistema %s. ¿Continuar con este documento?");
    case 39654:
        return S("El documento tiene más de tres tipos de IVA: sólo se muestran las líneas anteriores al cuarto "
                 "tipo. Queda en sólo lectura y no se puede modificar ni guardar.");
    case 39656: return S("No se puede reservar el cliente: otro puesto lo está usando.");
    case 39658: return S("El documento ya no está guardado tal como se muestra: la ventana se vacía.");
    case 39659: return S("Este número ya lo usa otro documento del mismo cliente o proveedor.");
    case 39663: return S("Cliente %s %s: %s");
    case 39700: return S("El número de presupuesto no puede ser 0.");
    case 39701: return S("Este número de pedido es de otro proveedor o de otra serie.");
    case 39702: return S("Este número de presupuesto es de otro proveedor o de otra serie.");
    case 39703: return S("No existe ningún pedido con este número.");
    case 39704: return S("No existe ningún presupuesto de proveedor con este número.");
    case 39938: return S("La fecha está fuera del ejercicio.");
    case 39943: return S("Para buscar por el número de factura del proveedor hay que indicar el proveedor.");
    case 32066: return S("Normal|Albarán|Factura|Albarán y factura|Ticket");
    default: return QString();
    }
}

QString TextMissatge(int id, const QStringList& args)
{
    // Each argument takes the place of the first %s still in the text: 39663 with 12, ACME and a
    // note becomes "Cliente 12 ACME: note". Surplus arguments are dropped, so a caller may pass a
    // user name even when the message chosen has no room for it.
    QString t = TextIdiomaOReserva(id, TextMissatgeDefecte(id));
    for (const QString& a : args) {
        const int i = t.indexOf(S("%s"));
        if (i < 0)
            break;
        t.replace(i, 2, a);
    }
    return t;
}

// Null until the global object exists. Callers that dereference the result directly first go
// through Connectada, which covers the null case.
tZ72DadesDeThread* Context() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

bool Connectada()
{
    tZ72DadesDeThread* t = Context();
    return t && t->ConnexioEmpresa().Connected();
}

QDate DataTreball()
{
    // The user's working date comes before the system clock, so new documents and blank dates
    // follow the day the user has chosen to work on.
    if (ExisteixGLOB() && GLOB().DataUsuari().isValid())
        return GLOB().DataUsuari().date();
    return QDate::currentDate();
}

void PosaColorText(QWidget* w, QColor c)
{
    // Only the text colour of a copy of the palette changes; the widget keeps its other colours.
    // Callers that are done with red have to set the normal colour again themselves.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

// A stored line value as its grid cell shows it.
QString TextCella(const QVariant& v, tZ72TipusDada tipus)
{
    // A NULL field leaves the cell blank instead of going through the number conversion at the
    // end.
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
        const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
        return d.isValid() ? d.toString(S("dd/MM/yy")) : QString();
    }
    if (tipus == tCaracter) {
        // Fixed-width columns come back padded on some engines.
        QString t = v.toString();
        // Only trailing blanks go; leading ones may belong to the stored value and are kept.
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    }
    return MonedaAText(VariantAMoneda(v));
}

}  // namespace

// --- Messages ------------------------------------------------------------------------------------

void TKDVECL::Avisa(int parText, const QStringList& parArguments)
{
    MostraMissatge(TextMissatge(parText, parArguments), mtInformation, mbOK, 0, windowTitle(), bdAceptar);
}

bool TKDVECL::Confirma(int parText, const QStringList& parArguments, tBotonsPregunta parBotons, int parTitol)
{
    // The same choice decides the buttons, the default button and the answer that counts as yes,
    // so the three stay in step. Closing the dialog with anything but Yes or OK returns false.
    const bool siNo = parBotons == tBotonsPregunta::SiNo;
    // With parTitol at 0 the title is text 39529, or "Ventas" without it; a title id given by the
    // caller falls back to the window's own title.
    const QString titol = parTitol ? TextIdiomaOReserva(parTitol, windowTitle()) : TextIdiomaOReserva(39529, S("Ventas"));
    const int resposta = MostraMissatge(TextMissatge(parText, parArguments), mtWarning, siNo ? mbYes | mbNo : mbOK | mbCancel,
                                        0, titol, siNo ? bdNo : bdCancelar);
    return resposta == (siNo ? mrYes : mrOk);
}

// --- Notes, user, locks and credit ------------------------------------------------------------------

void TKDVECL::PosaTextObservacionsCliPro(const QString& parText)
{
    // The helper returns the text to show and whether it is a warning. The colour is set in both
    // cases because the label is shared with the user name and the partial-document notice, which
    // may have left another one.
    const kdvecl::tKDTextObservacions t = kdvecl::TextObservacions(parText);
    LObservacions->setText(t.Text);
    LObservacions->setToolTip(t.Text);
    PosaColorText(LObservacions, t.Vermell ? QColor(Qt::red) : palette().color(QPalette::WindowText));
}

void TKDVECL::MostraUsuariDocument(const QString& parUsuari)
{
    // The label that holds the party's notes is reused here for the name of the user of the
    // document, so this call replaces any notes shown before it.
    const QString nom = CacheUsuaris.NomOCodi(parUsuari);
    LObservacions->setText(nom);
    LObservacions->setToolTip(nom);
    PosaColorText(LObservacions, palette().color(QPalette::WindowText));
}

bool TKDVECL::BloquejaClient()
{
    // On the purchase side, or without a connection, there is no customer to lock and the caller
    // may go on. That is why true means "not refused" rather than "lock held".
    if (EstatCompraVenda != eVenda || !Connectada())
        return true;
    int missatge = 0;
    QString qui;
    try {
        if (kdvecl::BloquejaParticipant(*LockCLI, eVenda, kdvecl::LlegeixEnter(Client->text()), Context()->LUsuari(),
                                        missatge, qui))
            return true;
    } catch (const Exception&) {
        // A failed attempt leaves no message chosen by the lock routine, so the general text is
        // used. Its built-in wording has no %s and ignores the user name, which may be empty here.
        missatge = 39656;
    }
    Avisa(missatge, {qui});
    return false;
}

bool TKDVECL::BloquejaProveidor()
{
    // The purchase mirror of BloquejaClient, with its own lock object: it answers true at once on
    // the sales side. Both read the party from the Client edit, so the text must already be the
    // party to lock.
    if (EstatCompraVenda != eCompra || !Connectada())
        return true;
    int missatge = 0;
    QString qui;
    try {
        if (kdvecl::BloquejaParticipant(*LockPRO, eCompra, kdvecl::LlegeixEnter(Client->text()), Context()->LUsuari(),
                                        missatge, qui))
            return true;
    } catch (const Exception&) {
        missatge = 39216;
    }
    Avisa(missatge, {qui});
    return false;
}

void TKDVECL::DesbloquejaClient()
{
    // The lock object may not exist yet, and then there is nothing to release.
    if (LockCLI)
        LockCLI->Release_Lock();
}

void TKDVECL::DesbloquejaProveidor()
{
    if (LockPRO)
        LockPRO->Release_Lock();
}

bool TKDVECL::AvisaRiscSuperat(bool parDocumentNou)
{
    // Without a loaded party record there is nothing to measure, and the answer is "not exceeded".
    // The method warns and reports; stopping the work is left to the caller, as
    // IniciaDocumentAmbNumeros does.
    if (fParticipant.Count() == 0 || !RiscSuperat(fParticipant, EstatCompraVenda == eVenda ? 1 : 0))
        return false;
    // The party number may carry a minus sign that stands for the series _, so the check uses its
    // absolute value: -125 and 125 are the same party.
    const bool preclient =
        EstatCompraVenda == eVenda && EsNumeroPreclient(std::abs(kdvecl::LlegeixEnter(Client->text())), Context());
    Avisa(kdvecl::MissatgeRiscSuperat(EstatCompraVenda, preclient, parDocumentNou));
    return true;
}

int TKDVECL::DonaUltimNumeroSerie(const QString& parSerie)
{
    // Without a connection the answer is 0, the same as for a series that has no number yet; the
    // caller that starts an invoice adds one to it.
    return Connectada() ? kdvecl::DonaUltimNumeroSerie(*Context(), EstatCompraVenda, parSerie) : 0;
}

// A document whose lines were loaded only in part must stay read-only, because saving writes the
// lines of the grid in place of all the stored ones.
bool TKDVECL::PotModificarDocument() const { return !DocumentParcial; }

bool TKDVECL::DataExit()
{
    // Only a document being typed, and only delivery notes and invoices.
    if (!Connectada() || fEstat != etAlta || (TipusDocument != eAlbara && TipusDocument != eFactura))
        return true;
    // A purchase document left for Home is abandoned as it is.
    if (EstatCompraVenda == eCompra && BotoPolsat == bpINI)
        return true;
    // A blank date is filled with the working date before the check, so the value checked is the
    // one left in the edit.
    if (Data->text().trimmed().isEmpty())
        Data->SetDate(QDateTime(DataTreball(), QTime()));
    const QDate data = Data->Date().date();
    // Home passes over the fiscal year; a locked month is still refused.
    const int m = kdvecl::DataDinsExercici(data.isValid() ? data : DataTreball(),
                                           BotoPolsat == bpINI ? QString() : Context()->Exercici(),
                                           TipusDocument == eFactura,
                                           [](const QDate& d) { return MesBloquejat(d, Context()); });
    if (!m)
        return true;
    Avisa(m);
    // Refusal 39634 also brings back the date the edit held on entry; the other refusals leave the
    // typed text there to be corrected.
    if (m == 39634)
        Data->setText(Data->TexteInicial);
    return false;
}

bool TKDVECL::DataEntregaExit()
{
    // The check is passed over when the user is going back, pressed Home, left the date blank or
    // is placed on the document date. In that last case the date it would be compared with is
    // itself about to change.
    if (HaPolsatRETRO || BotoPolsat == bpINI || DataEntrega->text().trimmed().isEmpty() || VECLPosicio == epData)
        return true;
    const QDate data = Data->Date().date();
    const QDate entrega = DataEntrega->Date().date();
    const int m = kdvecl::ValidaDataEntrega(TipusDocument, data.isValid() ? data : DataTreball(),
                                            entrega.isValid() ? entrega : DataTreball());
    if (!m)
        return true;
    Avisa(m);
    return false;
}

bool TKDVECL::FCobraValida(QString& parValor, bool parMostrarMissatges)
{
    // Sales templates have a rule of their own, tested before the general one. With messages
    // switched off the verdict is the same, only silent.
    if (EstatCompraVenda == eVenda && TipusDocument == ePlantilla) {
        if (const int m = kdvecl::ValidaFormaPagamentPlantilla(parValor)) {
            if (parMostrarMissatges)
                Avisa(m);
            return false;
        }
    }
    return VerificaFormaPago(parValor);
}

void TKDVECL::CondicionsChange()
{
    const QString codi = FCobra->text().trimmed();
    const qint64 n = codi.toLongLong();
    // On a sales template a code outside the accepted range shows no terms: 0200013 reads as
    // 200013, whose last two digits are 13, so the label is cleared. Text that is not a number
    // reads as 0 and is cleared too.
    if (codi.isEmpty() || (EstatCompraVenda == eVenda && TipusDocument == ePlantilla && (n <= 100000 || n % 100 >= 13)))
        Condicions->clear();
    else
        Condicions->setText(TextFormaPago(codi, EstatCompraVenda == eCompra, true, 1).trimmed());
    // Terms filled into an empty window are not a change to save. MostraDocumentCarregat relies on
    // this by setting etBuit before it fills the header.
    if (fEstat != etBuit)
        HaDeGravar = true;
}

// --- Header checks -----------------------------------------------------------------------------------

bool TKDVECL::ClientValida(QString& parValor, bool /*parMostrarMissatges*/)
{
    // The decision is made outside the window from the document kind, the state, the current text
    // and the proposed one; only its results are applied here. The flags are raised in this method
    // and never lowered, so a later key does not undo what an earlier one meant.
    const kdvecl::tKDValidaClient r =
        kdvecl::ValidaClient(EstatCompraVenda, TipusDocument, tKDVECLEstat(int(fEstat)), Client->text(), parValor);
    if (r.BuscantSerie0Compres)
        EstemBuscanSerie0Compres = true;
    if (r.MenysCero)
        HemEntratClientMenysCero = true;
    if (r.ClientEnBlanc)
        ClientEnBlanc = true;
    if (r.SerieGuio)
        CSerie->setText(S("_"));
    // The caller's text is replaced only when accepted, so a refused value comes back as it was
    // typed.
    if (r.Accepta)
        parValor = r.Valor;
    return r.Accepta;
}

bool TKDVECL::NumeroValida(QString& parValor, bool parMostrarMissatges)
{
    // Old and new are compared as numbers, not as text. A number that differs from the proposed
    // one ends automatic numbering for sales orders and delivery notes, and typing the proposed
    // number again does not restore it here.
    if (kdvecl::LlegeixEnter(parValor) != kdvecl::LlegeixEnter(Numero->TexteInicial)) {
        if (EstatCompraVenda == eVenda && TipusDocument == eComanda)
            EsComandaVendaAmbNumeracioAutomatica = false;
        if (EstatCompraVenda == eVenda && TipusDocument == eAlbara)
            EsAlbaraVendaAmbNumeracioAutomatica = false;
    }
    if (const int m = kdvecl::ValidaNumero(parValor)) {
        if (parMostrarMissatges)
            Avisa(m);
        return false;
    }
    return true;
}

bool TKDVECL::CSerieExit()
{
    if (!Connectada())
        return true;
    // Series and party are settled together, because the series _ is also expressed by a minus
    // sign on the party number. Changing one in the header can therefore change the other.
    const kdvecl::tKDSortidaSerie r = kdvecl::SurtSerie(EstatCompraVenda, TipusDocument, CSerie->text(), Client->text());
    CSerie->setText(r.Serie);
    if (r.Missatge) {
        // The letter fills the %s of message 39575, which then reads "de la A a la U"; a message
        // without a placeholder ignores it.
        Avisa(r.Missatge, {S("U")});
        return false;
    }
    if (Client->text() != r.Client)
        Client->setText(r.Client);
    // The flag is touched only when the series decides about it; otherwise what was typed in the
    // party edit stands.
    if (r.CanviaMenysCero)
        HemEntratClientMenysCero = r.MenysCero;
    return true;
}

// --- Party ---------------------------------------------------------------------------------------

int TKDVECL::CarregaDadesClientProveidor(bool parAplicaDefectes)
{
    // Reads the party and fills the header from it. It returns 1 when done, also for a blank party
    // in an empty window, 2 when there is no such party, and 4 when the user declines the
    // invoicing-system question. ClientExit opens the search on 2 and goes back to the party edit
    // on 4.
    const bool venda = EstatCompraVenda == eVenda;
    const int numero = kdvecl::LlegeixEnter(Client->text());
    // Party numbers have at most five digits: 99999 goes on to be read, 100000 is answered as an
    // unknown party without reading anything.
    if (std::abs(numero) >= 100000)
        return 2;
    const bool teclejat = !Client->text().trimmed().isEmpty();
    // A typed 0 or -0 skips both the read and the existence check, so it is not sent to the search
    // as an unknown party.
    if (teclejat && numero != 0) {
        CarregaNDadesEmpAmbDadesKDCLIKDPRO();
        if (fParticipant.Count() == 0)
            return 2;
    }
    auto camp = [this](const char* c) { return fParticipant.fBuscaValorOpcio(S(c)); };
    if (!venda && fParticipant.Count())
        Contrapartida->setText(camp("P_CTA_CAR").toString().trimmed());
    if (venda && fParticipant.Count() && !camp("C_COMENTAR").toString().trimmed().isEmpty())
        SoAvis();
    // The question and the party's own series are handled only while the window is empty, before a
    // document exists. Once one is open, leaving the party edit does not ask again.
    if (fEstat == etBuit && teclejat && fParticipant.Count()) {
        QString seriePropia;
        if (venda) {
            int sistema = camp("C_SIS_FACT").toInt();
            if (kdvecl::SistemaFacturacioDemanaConfirmacio(TipusDocument, sistema)) {
                // System 9 has no entry of its own in the list and is shown as entry 4: 9 becomes
                // "Ticket", while 2 gives "Factura". A value past the end of the list is shown as
                // its number.
                if (sistema == 9)
                    sistema = 4;
                const QStringList noms = ItemsIdiomaOReserva(32066, TextMissatgeDefecte(32066));
                if (!Confirma(39651, {sistema < noms.size() ? noms[sistema] : QString::number(sistema)}))
                    return 4;
            }
            DonaSerieFacturaClientVenedor(fParticipant, seriePropia);
        } else {
            seriePropia = camp("P_SER_FAC").toString();
        }
        // A party whose own series is _ gets the minus sign that stands for it: 125 becomes -125.
        // A number that is already negative is left alone, so the sign is not doubled.
        if (seriePropia.trimmed() == u"_" && numero > 0)
            Client->setText(u'-' + Client->text().trimmed());
    }
    // A blank party in an empty window clears the fields that come from a party. In an open
    // document a blank party carries on below instead.
    if (fEstat == etBuit && !teclejat) {
        PeuPosaTitols();
        for (tZ72Edit* e : {CSerie, Dto, PPago, Banc, FCobra, Venedor, Almacen, Empresa, Domicilio, Localidad, NIF, Divisa})
            e->clear();
        DescDivisa->clear();
        return 1;
    }
    // The edit is read again because the sign may have been added just above. The text -0 is
    // compared as text, since as a number it is plain 0 and the sign would be lost; the two flags
    // carry the same meaning from earlier keys.
    const bool negatiu = kdvecl::LlegeixEnter(Client->text()) < 0 || Client->text().trimmed() == u"-0" ||
                         (venda ? HemEntratClientMenysCero : EstemBuscanSerie0Compres);
    const kdvecl::tKDDadesParticipantCapcalera d = kdvecl::DadesClientProveidor(
        EstatCompraVenda, TipusDocument, fParticipant, parAplicaDefectes, negatiu,
        Client->text().trimmed() != ClientEnEntrar.trimmed(), false, ControlActiuPerDocument(epMagatzem));
    // Series, discounts, warehouse and currency are defaults for a document not yet stored.
    // ClientExit asks for them in an empty or new window and not for a document being changed.
    if (parAplicaDefectes) {
        CSerie->setText(d.Serie);
        Dto->setText(d.Dto);
        PPago->setText(d.PPago);
        Almacen->setText(d.Almacen);
        if (Divisa->isVisible())
            Divisa->setText(d.Divisa);
    }
    // On sales the bank and payment method follow the party even when the defaults are not
    // applied; on purchases they count as defaults.
    if (venda || parAplicaDefectes) {
        Banc->setText(d.Banc);
        FCobra->setText(d.FCobra);
    }
    if (venda)
        Venedor->setText(d.Venedor);
    DiaPagoA = d.DiaPagoA;
    DiaPagoB = d.DiaPagoB;
    PeuPosaTitols();
    PosaTextObservacionsCliPro(d.Comentari);
    // The message leaves out the first character of the comment and shows the rest after the
    // party's number and name.
    if (d.AvisComentari)
        Avisa(39663, {camp("C_NUMERO").toString().trimmed(), camp("C_EMPRESA").toString().trimmed(),
                      d.Comentari.mid(1)});
    // Remembers for which party text the terms were applied. IniciaDocumentAmbNumeros compares it
    // with the edit and reads the party only if it differs, so the user is not asked twice and
    // typed changes to the terms are kept.
    fDadesParticipantAplicades = Client->text().trimmed();
    if (venda && fEstat == etModificant)
        PortaLiniesAlParticipant();
    // A template needs a key and a valid payment method from the start: a blank key becomes 0, and
    // a blank or zero payment method becomes 0100000, the lowest one that message 39705 allows.
    if (venda && TipusDocument == ePlantilla) {
        if (ClavePlantilla->text().trimmed().isEmpty())
            ClavePlantilla->setText(S("0"));
        if (kdvecl::LlegeixEnter(FCobra->text()) == 0)
            FCobra->setText(S("0100000"));
    }
    return 1;
}

void TKDVECL::ClientExit()
{
    if (!Connectada())
        return;
    const bool obert = fEstat == etAlta || fEstat == etModificant;
    // Signs are dropped on both sides, so going from 125 to -125 changes the series but not the
    // party, and neither the reference check nor the lock runs.
    const int nou = std::abs(kdvecl::LlegeixEnter(Client->text()));
    if (obert && nou != std::abs(kdvecl::LlegeixEnter(ClientEnEntrar))) {
        // On sales orders and purchase delivery notes the number is the party's own reference:
        // it must not name another document of the new party.
        const bool comanda = EstatCompraVenda == eVenda && TipusDocument == eComanda;
        const bool albaraCompra = EstatCompraVenda == eCompra && TipusDocument == eAlbara;
        if (comanda || albaraCompra) {
            bool usat = false;
            try {
                usat = kdvecl::ReferenciaDAltreDocument(
                    *Context(), CanalActual(), SerieActual(), nou, kdvecl::LlegeixEnter(Numero->text()),
                    kdvecl::LlegeixEnter(comanda ? NumeroInternComandaVenda : NumeroInternAlbaraCompra));
            } catch (const Exception&) {
                // If the lookup fails, the reference counts as free and the change of party goes
                // on to the lock.
                usat = false;
            }
            if (usat) {
                Avisa(comanda ? 39224 : 39225);
                // The earlier party returns to the edit before any lock has been asked for, so the
                // lock already held needs no attention.
                Client->setText(ClientEnEntrar);
                Client->setFocus();
                return;
            }
        }
        // The lock follows the party of an open document; a party held elsewhere is refused.
        const bool pres = EstatCompraVenda == eVenda ? BloquejaClient() : BloquejaProveidor();
        if (!pres) {
            // The text has to go back first, because the lock methods take the party from the
            // edit. The second request then asks again for the lock on the earlier party, to which
            // the open document still belongs.
            Client->setText(ClientEnEntrar);
            if (EstatCompraVenda == eVenda)
                BloquejaClient();
            else
                BloquejaProveidor();
            Client->setFocus();
            return;
        }
    }
    // Loading the party may put its default series in the edit. An open invoice already has a
    // number within its series, so the series is kept here and put back after the load.
    const QString serie = CSerie->text();
    // Pre-customers only go on quotations: on any other kind the search opens instead.
    if (EstatCompraVenda == eVenda && TipusDocument != ePressupost && nou != 0 && EsNumeroPreclient(nou, Context())) {
        DemanaCercaParticipant();
        return;
    }
    // A document that is only being shown keeps its header as stored.
    if (fEstat == etMostra)
        return;
    // A document being changed reads its party's name and address afresh; its series, discounts,
    // warehouse and currency stay as they are.
    int r = 2;
    // The name and address are refreshed only for a document being changed; if that fails, r stays
    // at 2 and the search opens as for an unknown party. Only an empty or new window gets the
    // party's defaults.
    if (fEstat != etModificant || RefrescaDadesEmpresaCliPro(Client->text()) == 1)
        r = CarregaDadesClientProveidor(fEstat == etBuit || fEstat == etAlta);
    if (TipusDocument == eFactura && obert)
        CSerie->setText(serie);
    if (r == 2) {
        // No such party: the search opens on the party once the focus has settled.
        DemanaCercaParticipant();
        return;
    }
    if (r == 4)
        Client->setFocus();
}

int TKDVECL::CodiCercaParticipant() const
{
    // Chooses the search by side and document kind. For a purchase invoice there is no fixed code:
    // the position of the table KDPRO in the dictionary is used, and -1 when it is not there,
    // which makes CercaParticipant do nothing.
    if (EstatCompraVenda == eVenda) {
        switch (TipusDocument) {
        case ePressupost: return 10038;
        case eComanda:
        case eAlbara: return 10046;
        default: return 10045;
        }
    }
    if (TipusDocument != eFactura)
        return 10040;
    // The supplier table of the dictionary, unfiltered.
    if (tZ72DadesDeThread* t = Context())
        for (size_t i = 0; i < t->Taules.size(); ++i)
            if (t->Taules[i].Nom.compare(S("KDPRO"), Qt::CaseInsensitive) == 0)
                return int(i);
    return -1;
}

void TKDVECL::DemanaCercaParticipant()
{
    // Only while the window still shows what asked for it: a document started meanwhile, or
    // another party typed, takes the search back.
    QMetaObject::invokeMethod(
        this,
        [this, estat = fEstat, text = Client->text()] {
            // State and text were captured by value when the search was asked for, so this
            // compares then with now. The window is also the context object of the queued call,
            // and Qt drops the call if the window is destroyed first.
            if (fEstat == estat && Client->text() == text)
                CercaParticipant();
        },
        Qt::QueuedConnection);
}

qint64 TKDVECL::ObreCercaParticipant(int parCodi) { return ExecutaBuscaF3(parCodi, 1); }

void TKDVECL::CercaParticipant()
{
    // The call is delayed, so the edit may have been disabled or hidden, or the connection lost,
    // since it was queued.
    if (!Client->isEnabled() || !Client->isVisible() || !Connectada())
        return;
    const int codi = CodiCercaParticipant();
    if (codi < 0)
        return;
    Client->setFocus();
    if (ObreCercaParticipant(codi) != BuscaF3Triat)
        return;
    if (Client->text().trimmed() != u"0") {
        // The chosen party is confirmed as if typed.
        QCoreApplication::postEvent(Client, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    } else if (Empresa->isEnabled() && Empresa->isVisible()) {
        Empresa->setFocus();
    }
}

// --- Finding, starting and loading documents --------------------------------------------------------

bool TKDVECL::ComprovaRenumeracio()
{
    // The number the edit held on entry is the reference. An unchanged number, or no connection,
    // ends the check at once; it also ends there when only the sign differs.
    const int anterior = std::abs(kdvecl::LlegeixEnter(Numero->TexteInicial));
    if (!Connectada() || std::abs(kdvecl::LlegeixEnter(Numero->text())) == anterior)
        return true;
    const bool comanda = EstatCompraVenda == eVenda && TipusDocument == eComanda;
    const bool albaraCompra = EstatCompraVenda == eCompra && TipusDocument == eAlbara;
    // For these kinds the number is not the party's own reference, so there is nothing to look up.
    // The pending stock is still told the earlier number, because it was noted under that one.
    if (!comanda && !albaraCompra) {
        MouStockPendent(anterior);
        return true;
    }
    bool usat = false;
    try {
        usat = kdvecl::ReferenciaDAltreDocument(
            *Context(), CanalActual(), SerieActual(), std::abs(kdvecl::LlegeixEnter(Client->text())),
            std::abs(kdvecl::LlegeixEnter(Numero->text())),
            kdvecl::LlegeixEnter(comanda ? NumeroInternComandaVenda : NumeroInternAlbaraCompra));
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtError, mbOK, 0, windowTitle(), bdAceptar);
        // A failed lookup counts as a number in use: without proof that it is free, the earlier
        // number comes back.
        usat = true;
    }
    if (!usat) {
        // The pending stock follows only once the new number is accepted; a refused number leaves
        // it where it was.
        MouStockPendent(anterior);
        return true;
    }
    Avisa(comanda ? 39226 : 39227);
    Numero->setText(Numero->TexteInicial);
    return false;
}

void TKDVECL::IniciaRiscDocument()
{
    // Sets the starting point for measuring what this document adds to the party's credit. A new
    // document, a template or a quotation starts at 0; a stored one of 500.00 enters as -500.00,
    // so its loaded total is not counted twice. It reads the state, TotalCarregat and PeuBase,
    // which must be set before the call.
    AcumRisc.clear();
    const qint64 client = std::abs(kdvecl::LlegeixEnter(Client->text()));
    const bool zero = fEstat == etAlta || TipusDocument == ePlantilla || TipusDocument == ePressupost;
    AcumRisc.AddRisc(client, zero ? Money() : Money() - TotalCarregat);
    BaseDocumentImposableAlCarregar = PeuBase;
    BeneficiDocumentAlCarregar = Money();
    DataDocumentAlCarregar = Data->Date().date();
}

bool TKDVECL::ComprovaNumero()
{
    // In an open document the number edit renames the document; in any other state it looks for
    // one. The search result then decides: 1 loads, 2 starts a new document, 3 accepts without
    // doing either, and the rest are refusals with a message.
    if (fEstat == etAlta || fEstat == etModificant)
        return ComprovaRenumeracio();
    if (!Connectada())
        return false;
    // The header is copied before a blank invoice series turns into A below, so the search still
    // receives the series as it was typed.
    kdvecl::tKDCercaDocument h;
    h.Costat = EstatCompraVenda;
    h.Tipus = TipusDocument;
    h.Estat = tKDVECLEstat(int(fEstat));
    h.Client = Client->text();
    h.Serie = CSerie->text();
    h.Numero = Numero->text();
    h.NumeroFCO = EstatCompraVenda == eCompra && TipusDocument == eFactura ? NumeroFCO->text() : QString();
    h.NumeroOriginal = NumeroOriginal;
    h.ClientEnBlanc = ClientEnBlanc;
    h.Preclient = EstatCompraVenda == eVenda && EsNumeroPreclient(std::abs(kdvecl::LlegeixEnter(Client->text())), Context());
    if (TipusDocument == eFactura && CSerie->text().trimmed().isEmpty())
        CSerie->setText(S("A"));
    kdvecl::tKDIdentificacio r;
    try {
        r = kdvecl::BuscaDocument(*Context(), h);
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtError, mbOK, 0, windowTitle(), bdAceptar);
        return false;
    }
    MostrarDocumentsDunSolCLIPCLPRO = r.ClientDonat;
    switch (r.Resultat) {
    case 1:
        return CarregaDocument(r.Canal, r.Numero, 4, false, r.ClientDonat, r.Client, r.Serie);
    case 2:
        return IniciaDocumentAmbNumeros(r);
    case 3:
        return true;
    default:
        Avisa(r.Missatge);
        // For these kinds the number of the document shown before, when there is one, returns to
        // the edit; for the others the refused number stays there to be corrected.
        if ((TipusDocument == eComanda || (EstatCompraVenda == eCompra && TipusDocument == eAlbara)) &&
            !NumeroOriginal.trimmed().isEmpty())
            Numero->setText(NumeroOriginal);
        if (Numero->isEnabled() && Numero->isVisible())
            Numero->setFocus();
        return false;
    }
}

bool TKDVECL::IniciaDocumentAmbNumeros(const kdvecl::tKDIdentificacio& r)
{
    // A user with add-only access may start a document even when the grid cannot be modified in
    // the current state; without either permission nothing is touched.
    if (!PosicioModificable(epGridCodi) && NivellAccesOperacio(kdvecl::DretTipus(EstatCompraVenda, TipusDocument)) != AcNomesAlta)
        return false;
    const bool compraFactura = EstatCompraVenda == eCompra && TipusDocument == eFactura;
    if (TipusDocument == eFactura)
        CSerie->setText(r.Serie);
    Numero->setText(r.Numero);
    // The proposed number is the one the edit holds from now on: leaving it unchanged keeps the
    // automatic numbering.
    Numero->TexteInicial = r.Numero;
    if (compraFactura)
        NumeroFCO->setText(r.NumeroFCO);
    NumeroInternComandaVenda = r.NumeroIntern;
    EsComandaVendaAmbNumeracioAutomatica = r.NumeracioAutomatica && TipusDocument == eComanda;
    EsAlbaraVendaAmbNumeracioAutomatica = r.NumeracioAutomatica && TipusDocument == eAlbara;
    // The party's terms when they were not read on leaving the party.
    if (!Client->text().trimmed().isEmpty() && Client->text().trimmed() != fDadesParticipantAplicades &&
        CarregaDadesClientProveidor(true) == 4)
        return false;
    // A party with its own invoice series: the new invoice takes the next number of that series.
    if (TipusDocument == eFactura) {
        // The party's terms may have left the series blank, and an invoice always needs one, so
        // the series found by the search is used.
        if (CSerie->text().trimmed().isEmpty())
            CSerie->setText(r.Serie);
        if (CSerie->text().trimmed() != r.Serie.trimmed()) {
            // A last number of 41 proposes 42, and an unused series, which answers 0, proposes 1.
            // The sum is made in 64 bits so that the largest int does not overflow before the
            // limit is applied.
            const QString n = QString::number(kdvecl::LimitaNumeroProposat(qint64(DonaUltimNumeroSerie(SerieActual())) + 1));
            Numero->setText(n);
            Numero->TexteInicial = n;
        }
    }
    // Credit and lock are checked before the state becomes etAlta, so a refusal leaves a blank
    // window and no half-started document. The credit check comes first, so a party over its limit
    // is not locked at all.
    if (AvisaRiscSuperat(true)) {
        PosaTotEnBlanc();
        return false;
    }
    if (!(EstatCompraVenda == eVenda ? BloquejaClient() : BloquejaProveidor())) {
        PosaTotEnBlanc();
        return false;
    }
    const QDate avui = DataTreball();
    const QString any = Context()->Exercici().trimmed();
    QDate data = avui;
    // A template is dated the first day of the fiscal year: year 2024 gives 1 January 2024. A year
    // that is not a number reads as 0 and leaves the working date.
    if (TipusDocument == ePlantilla && any.toInt() > 0)
        data = QDate(any.toInt(), 1, 1);
    Data->SetDate(QDateTime(data, QTime()));
    // Quotations and orders start with the working date as delivery date and a sales delivery note
    // with none; the other kinds keep what the edit holds.
    if (TipusDocument == ePressupost || TipusDocument == eComanda)
        DataEntrega->SetDate(QDateTime(avui, QTime()));
    else if (EstatCompraVenda == eVenda && TipusDocument == eAlbara)
        DataEntrega->clear();
    if (compraFactura)
        DataFacturaFCO->SetDate(QDateTime(avui, QTime()));
    DocumentParcial = false;
    NumeroOriginal.clear();
    TotalCarregat = Money();
    OmpleTaulaIvas(Context(), IvasDocument);
    // The state has to change before the credit baseline is taken, because IniciaRiscDocument
    // starts from 0 only when it sees etAlta.
    SetEstat(etAlta);
    IniciaRiscDocument();
    Stocks.PosaStockTotEnBlanc();
    Reixa->setEnabled(true);
    // The grid needs at least one row for the cursor; the column falls back to 0 when the layout
    // has no code column.
    if (Reixa->RowCount() == 0)
        Reixa->SetRowCount(1);
    Reixa->SetRow(0);
    Reixa->SetCol(ColumnaSlot(kdcCodi) >= 0 ? ColumnaSlot(kdcCodi) : 0);
    // A new purchase invoice goes on to the supplier's invoice date; other invoices to the first
    // empty of agent and discounts; everything else (and an invoice with them filled) to the grid.
    if (compraFactura && DataFacturaFCO->isEnabled() && DataFacturaFCO->isVisible()) {
        DataFacturaFCO->setFocus();
        return true;
    }
    if (TipusDocument == eFactura && EnfocaPrimerCampBuit())
        return true;
    PosaPosicio(epGridCodi);
    Reixa->SetFocus();
    return true;
}

// The document is read completely into d before the window changes, so a document not found or a
// failed read leaves the display as it was. Nothing is said here when none is found; the caller
// sees false.
bool TKDVECL::CarregaDocument(const QString& parCanal, const QString& parNumero, int parDireccio,
                              bool parMantenirFocus, bool parUnPart, int parClient, const QString& parSerie)
{
    if (!Connectada())
        return false;
    kdvecl::tKDDocumentCarregat d;
    try {
        if (!kdvecl::CarregaDocument(*Context(), parCanal, parNumero, parDireccio, parUnPart, parClient, parSerie, d))
            return false;
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtError, mbOK, 0, windowTitle(), bdAceptar);
        return false;
    }
    MostraDocumentCarregat(d);
    if (!parMantenirFocus && BotoINT->isEnabled() && BotoINT->isVisible())
        BotoINT->setFocus();
    // The warnings wait until the document is on screen, so the user can see what they refer to.
    for (int avis : d.Avisos)
        Avisa(avis);
    return true;
}

void TKDVECL::MostraDocumentCarregat(const kdvecl::tKDDocumentCarregat& d)
{
    const bool venda = EstatCompraVenda == eVenda;
    // Stays raised while the header, the lines and the footer are filled, and is lowered just
    // before the state becomes etMostra.
    ParatRefresc = true;
    // The window counts as empty during the filling, so change handlers such as CondicionsChange
    // do not take the stored values for edits by the user.
    SetEstat(etBuit);
    Reixa->AmagaEditor(false);
    Reixa->SetRowCount(0);
    FilaAnterior = -1;
    // Header.
    Client->setText(d.Client);
    // Invoices show their series whatever it is; on the other kinds only _ is shown and any other
    // series appears as blank.
    CSerie->setText(TipusDocument == eFactura ? d.Serie : (d.Serie == u"_" ? d.Serie : QString()));
    Numero->setText(d.Numero);
    NumeroFCO->setText(d.NumeroFCO);
    // Each internal number is set for its own kind and blanked for the others, so nothing from a
    // document shown earlier reaches the reference checks, which use it to tell this document from
    // others.
    NumeroInternComandaVenda = venda && TipusDocument == eComanda ? d.NumeroIntern : QString();
    NumeroInternAlbaraCompra = !venda && TipusDocument == eAlbara ? d.NumeroIntern : QString();
    auto posaData = [](tZ72Edit* e, const QDate& data) {
        if (data.isValid())
            e->SetDate(QDateTime(data, QTime()));
        else
            e->clear();
    };
    posaData(Data, d.Data);
    posaData(DataEntrega, d.DataEntrega);
    posaData(DataFacturaFCO, d.DataFCO);
    ClavePlantilla->setText(d.ClavePlantilla);
    PreparaCapcaleraClientProveidor();
    // The party's current record goes in first and the name and address stored with the document,
    // if any, then replace it. In the reverse order the stored ones would be lost.
    CarregaNDadesEmpAmbDadesKDCLIKDPRO();
    if (d.DadesOcasional) {
        Empresa->setText(d.Empresa);
        Domicilio->setText(d.Domicilio);
        Localidad->setText(d.Localidad);
        NIF->setText(d.NIF);
        LEmpresaCte->setText(d.Empresa);
        LDomicilioCte->setText(d.Domicilio);
        LLocalidadCte->setText(d.Localidad);
        LNIFCte->setText(d.NIF);
    }
    Almacen->setText(ControlActiuPerDocument(epMagatzem) ? d.Almacen : QString());
    Dto->setText(d.Dto);
    PPago->setText(d.PPago);
    if (venda)
        Venedor->setText(d.Venedor);
    Banc->setText(d.Banc);
    FCobra->setText(d.FCobra);
    DiaPagoA = d.DiaPagoA;
    DiaPagoB = d.DiaPagoB;
    // Lines: every column of the layout from its stored field; the shown price with VAT when the
    // party's prices include it, and the amount from quantity, shown price and discount.
    Reixa->SetRowCount(std::max<qsizetype>(1, d.Linies.size()));
    // This depends on the party record, the series and the document kind, so it can be asked only
    // after the header is filled.
    const bool ambIva = PreusAmbIva();
    tKDPercentatgesIVA& nivas = IvasDocument;
    OmpleTaulaIvas(Context(), nivas);
    bool peuGran = false;
    if (TipusDocument == eFactura && !d.Factura.isEmpty()) {
        // The invoice's own rates, brought to the set its bands use in 2010 and 2012.
        const QString any = Context()->ValorINI(S("I_EJERCIC")).toString().trimmed();
        // Rates are handled as whole hundredths so that they can be compared exactly: 5.2 becomes
        // 520 and goes back as 5.2. Rounding, rather than cutting, keeps a product such as
        // 519.9999 from turning into 519.
        std::array<int, 3> iva{}, re{};
        for (int i = 0; i < 3; ++i) {
            iva[size_t(i)] = int(std::lround(nivas[size_t(tpIva1 + i)].toDouble() * 100.0));
            re[size_t(i)] = int(std::lround(nivas[size_t(tpRE1 + i)].toDouble() * 100.0));
        }
        kdvecl::TipusIvaFactura(d.Factura, any, iva, re);
        for (int i = 0; i < 3; ++i) {
            nivas[size_t(tpIva1 + i)] = Money::fromDouble(iva[size_t(i)] / 100.0);
            nivas[size_t(tpRE1 + i)] = Money::fromDouble(re[size_t(i)] / 100.0);
        }
        // Bands in use only: a rate of a band without base does not ask for the change.
        std::array<int, 3> enUs{};
        for (int i = 0; i < 3; ++i)
            if (!VariantAMoneda(d.Factura.value(S("F_B_IMPO") + QString::number(i + 1))).isZero())
                enUs[size_t(i)] = iva[size_t(i)];
        peuGran = kdvecl::TipusIvaPendentsDeCanvi(any, d.Data, enUs);
    }
    tKDIvasEnUs enUs{};
    for (int fila = 0; fila < d.Linies.size(); ++fila) {
        const QVariantMap& l = d.Linies[fila];
        for (int col = 0; col < Reixa->ColCount(); ++col) {
            const tZ72GridPropietatsCelda p = Reixa->ObtePropietatsCelda(col, fila);
            const QString camp = p.CampTaula.trimmed().toUpper();
            // A column without a field, or whose field is not in the stored line, stays untouched;
            // price with VAT and amount are written separately below.
            if (!camp.isEmpty() && l.contains(camp))
                Reixa->SetCells(col, fila, TextCella(l.value(camp), p.Tipus));
        }
        const int tipusIva = DonaTipusIvaLinia(l.value(S("L_TIPO_IVA")));
        const Money quantitat = VariantAMoneda(l.value(S("L_CANTIDAD")));
        Money preu = VariantAMoneda(l.value(S("L_P_UNIT")));
        const Money dto = VariantAMoneda(l.value(S("L_DTO")));
        // A line without an article code is shown with its stored cells only: it gets no VAT on
        // the price and no amount, and its VAT type does not count as in use.
        const bool ambCodi = !l.value(S("L_CODIGO")).toString().trimmed().isEmpty();
        // The range test keeps a type outside 0 to 4 from being used as an index.
        if (ambCodi && tipusIva >= 0 && tipusIva <= 4)
            enUs[size_t(tipusIva)] = true;
        if (ambIva && ambCodi) {
            preu = AfegeixIvaTaula(tipusIva, nivas, Context(), preu);
            if (ColumnaSlot(kdcPreu) >= 0)
                Reixa->SetCells(ColumnaSlot(kdcPreu), fila, MonedaAText(preu));
        }
        // For 3 units at 10.50 with 10 % discount, 31.50 times 90 / 100 gives 28.35. When the
        // party's prices include VAT, the price used already has it, so the amount has it too.
        const Money import = ArrodoneixA2Decimals(
            Money::fromDouble(quantitat.toDouble() * preu.toDouble() * (100.0 - dto.toDouble()) / 100.0));
        if (ColumnaSlot(kdcImport) >= 0 && ambCodi)
            Reixa->SetCells(ColumnaSlot(kdcImport), fila, MonedaAText(import));
    }
    PeuPosaTitols();
    // The footer from the lines; a stored invoice keeps its own bases, VAT, withholding and total.
    {
        // The line engine is brought up to date only now, when the rows and the VAT rates it works
        // from are in place.
        SincronitzaMotorLinies();
        kdvecl::tKDMotorLinies& m = MotorLinies();
        const bool factura = TipusDocument == eFactura && !d.Factura.isEmpty();
        if (factura) {
            m.Acumulats.Inicialitza(true);
            DonaBasesFacturaPerSerie(tKDFilaValors(d.Factura), m.Acumulats, m.Doc.Ivas, enUs);
        }
        m.PeuCalculaTotals(!factura);
        if (factura) {
            // The stored total and withholding are written after the calculation, which would
            // otherwise replace them, and before the footer is painted from them.
            m.Acumulats.Total = d.Total;
            m.Acumulats.ImpIRPF = d.RetIRPF;
        }
        PeuPosaTotals();
    }
    // An invoice keeps the total it was stored with.
    TotalCarregat = TipusDocument == eFactura ? d.Total : PeuTotal;
    ImportTotal->setText(FormataImport(false, TotalCarregat));
    DocumentParcial = d.Parcial;
    // The user's name goes to the label first, because the notice for a partly loaded document
    // uses the same label and must be what remains visible.
    MostraUsuariDocument(d.Usuari);
    if (DocumentParcial) {
        // The save replaces every stored line by the grid's: a partly shown document is never
        // changed or saved, and the window keeps saying so.
        LObservacions->setText(TextMissatge(39654, {}));
        LObservacions->setToolTip(LObservacions->text());
        PosaColorText(LObservacions, Qt::red);
    }
    NumeroOriginal = d.Numero;
    // Rates that still have to change show the tall footer; a footer made tall for that goes back.
    if (peuGran) {
        // Only a footer enlarged here sets CalMostrarPeuPetit. One that was already tall stays
        // tall when a later document no longer needs it.
        if (!MostraPeuGran) {
            PeuReixaClick();
            CalMostrarPeuPetit = true;
        }
    } else if (CalMostrarPeuPetit && MostraPeuGran) {
        PeuReixaClick();
        CalMostrarPeuPetit = false;
    }
    IniciaRiscDocument();
    // What the invoice's receipts were made from, and its accounting mark, as stored.
    PrenDadesRebutsAnteriors();
    TotalAnterior = TotalCarregat;
    // An invoice whose F_STATUS reads 0 is marked as posted to the accounts; a document without
    // invoice data is never marked.
    FacturaComptabilitzada = TipusDocument == eFactura && !d.Factura.isEmpty() && d.Factura.value(S("F_STATUS")).toInt() == 0;
    AlbaraFact2 = 0;
    // Keeps the first delivery note number other than 0 found in the lines, or 0 when none has
    // one.
    for (const QVariantMap& l : d.Linies)
        if (AlbaraFact2 == 0)
            AlbaraFact2 = l.value(S("L_NUM_ALB")).toInt();
    // The loaded quantities are the baseline of the document's stock.
    {
        // The quantities are read back through the grid, so the rows, the warehouse and the
        // document's numbers must be in place already.
        const tKDReixaStockFinestra reixa(*this);
        Stocks.CarregaKDLIN(reixa, CanalActual(), SerieActual(), NumeroActual(), kdvecl::LlegeixEnter(Almacen->text()),
                            DataStockDocument());
    }
    ParatRefresc = false;
    // The order matters: first the state, then the copy of the loaded values, and last the
    // lowering of the save mark, which clears anything the filling may have raised.
    SetEstat(etMostra);
    PrenValorsCarregats();
    HaDeGravar = false;
    Reixa->setEnabled(true);
    Reixa->SetRow(0);
    Reixa->update();
    PosaPosicio(epPeu);
}

// --- Footer totals -----------------------------------------------------------------------------------

bool TKDVECL::PreusAmbIva() const
{
    // Only sales prices can include VAT here. The party's price level decides first; if that says
    // no, the invoicing rules for tickets may still say yes.
    if (EstatCompraVenda != eVenda || !Connectada())
        return false;
    // A negative price level is taken as level 0.
    if (fParticipant.Count() && PreuAmbIvaSegonsNivell(std::max(0, DonaTarifaClient(fParticipant)), Context()))
        return true;
    const QString serieClient = fParticipant.fBuscaValorOpcio(S("C_SER_FAC")).toString();
    return EsTiquetFacturable(fParticipant.fBuscaValorOpcio(S("C_NUMERO")).toString(), SerieActual(), eVenda,
                              TipusDocument == eFactura, serieClient, Context());
}

void TKDVECL::PeuCalculaTotalsDeReixa()
{
    // Without a code column the grid has no document lines to add up.
    if (ColumnaSlot(kdcCodi) < 0 || !Connectada())
        return;
    SincronitzaMotorLinies();
    kdvecl::tKDMotorLinies& m = MotorLinies();
    // The engine takes its settings and rows from the window, works out the amounts of each row
    // and only then adds them up; the footer shows the result. Totals taken before the rows would
    // use old amounts.
    for (int fila = 0; fila < Reixa->RowCount(); ++fila)
        m.CalculaImportsFila(fila);
    m.PeuCalculaTotals(true);
    PeuPosaTotals();
}

// --- Stock of the document being edited ---------------------------------------------------------

TKDVECL::tKDReixaStockFinestra::tKDReixaStockFinestra(TKDVECL& parFinestra, int parCol, int parRow, QString parText)
    : r(parFinestra.Reixa), fCol(parCol), fRow(parRow), fText(std::move(parText).trimmed())
{
    // Every view created tells the stock object again where the columns are, so a changed grid
    // layout is picked up. The two -1 stand for columns that this window does not provide.
    parFinestra.Stocks.ConfiguraColumnes(this, parFinestra.ColumnaSlot(kdcCodi), parFinestra.ColumnaSlot(kdcCaixes),
                                         parFinestra.ColumnaSlot(kdcQuantitat), parFinestra.ColumnaSlot(kdcMagatzem), -1,
                                         parFinestra.ColumnaSlot(kdcLot), parFinestra.ColumnaSlot(kdcDataLinia), -1);
}

int TKDVECL::tKDReixaStockFinestra::Files() const { return r->RowCount(); }

QString TKDVECL::tKDReixaStockFinestra::Cella(int c, int f) const
{
    // The cell being edited answers with the new text instead of the one in the grid, so the stock
    // can be worked out before the grid has taken the value.
    return c == fCol && f == fRow ? fText : r->Cells(c, f).trimmed();
}

QDate TKDVECL::DataStockDocument() const
{
    // On a purchase invoice the stock is dated by the supplier's invoice date, on everything else
    // by the document date.
    return EstatCompraVenda == eCompra && TipusDocument == eFactura ? DataFacturaFCO->Date().date() : Data->Date().date();
}

void TKDVECL::ActualitzaStock(int parCol, int parRow, const QString& parText)
{
    // An empty window has no document to hold stock for, and without the company's connection
    // nothing can be updated.
    if (fEstat == etBuit || !EmpresaConnectada(Context()))
        return;
    const tKDReixaStockFinestra reixa(*this, parCol, parRow, parText);
    Stocks.Actualitza(reixa, CanalActual(), SerieActual(), NumeroActual(), kdvecl::LlegeixEnter(Almacen->text()),
                      DataStockDocument());
    // Raised only when the update has ended without an exception; AlliberaStockPendent does
    // nothing until then.
    fStockPendent = true;
}

void TKDVECL::AlliberaStockPendent()
{
    if (!fStockPendent)
        return;
    // Lowered before the work, so a second call does nothing even if this one fails. The stock in
    // memory is emptied in any case, while closing it under the document's numbers needs the
    // connection. A failure is shown to the user and goes no further, so the caller can finish
    // leaving the document.
    fStockPendent = false;
    Stocks.PosaStockTotEnBlanc();
    if (!EmpresaConnectada(Context()))
        return;
    try {
        Stocks.Finalitza(CanalActual(), SerieActual(), NumeroActual());
    } catch (const Exception& e) {
        AvisaError(e.message());
    }
}
