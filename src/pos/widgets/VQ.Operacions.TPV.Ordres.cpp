// The keyboard sale window: the two-line buttons and the bar's commands: pending tickets, ending and collecting,
// the customer, the hotel room, delivery notes, article search and the clipboard.
#include "VQ.Operacions.TPV.h"

#include "VQ.Operacions.TPV.Intern.h"

using namespace VQTPVIntern;

// --- Commands --------------------------------------------------------------------------------------

void TVQTPV::ClickBoto2Lin(int parBoto)
{
    // Only buttons 0 to 4 exist. The flag drops a click that arrives while a command is still
    // running, as can happen while one of the windows opened below is on the screen.
    if (fSemaforProcessant || parBoto < 0 || parBoto > 4)
        return;
    fSemaforProcessant = true;
    auto fi = qScopeGuard([this] { fSemaforProcessant = false; });
    // An open cell must be closed before a command works on the lines, and if AmagaEditor(true)
    // answers false the command is dropped. Button 0 is exempt from this.
    if (parBoto > 0 && Reixa->MostrantInplaceEdit() && !Reixa->AmagaEditor(true))
        return;
    tVQTPC_Dades& m = *fDades;
    using tpvtext::Pendents, tpvtext::Reimprimir, tpvtext::Cobrar, tpvtext::VendaMostradorOn,
        tpvtext::VendaMostradorOff, tpvtext::Invitar, tpvtext::DesInvitar, tpvtext::CursorPlats, tpvtext::CanviPlat,
        tpvtext::PreusAmbIva, tpvtext::PreusSenseIva, tpvtext::CanviTaula, tpvtext::MovimentsCaixa,
        tpvtext::DividirCompte, tpvtext::Client, tpvtext::TipusDocument, tpvtext::Habitacio, tpvtext::Idioma,
        tpvtext::DescompteGeneral, tpvtext::Bascula;
    // A button has no fixed command: what it does is looked up in fTextBotons, so the same button
    // runs whatever that entry holds at the time of the click.
    switch (fTextBotons[size_t(parBoto)]) {
    case Pendents:
        PendentsClick();
        break;
    case Reimprimir: {
        tZ72Opcions o;
        MostraFinestraModalAmbOpcions<TVQCOTIF>(OperacioTPV, o);
        break;
    }
    case Cobrar:
        CobraDesDeBarra();
        break;
    case tpvtext::AnarALinies:
        AnarALinies();
        break;
    case tpvtext::EstilPeu:
        EstilPeu(m.EstilPeu == epPeuGran ? epPeuNormal : epPeuGran);
        break;
    case VendaMostradorOn:
    case VendaMostradorOff:
        m.VendaMostrador = !m.VendaMostrador;
        CanviaColors();
        PosaPosicio(fPosicioTPV);
        break;
    case Invitar:
    case DesInvitar:
        // Two captions share this branch, and the comparison tells the model which way to go: true
        // invites the current row, false takes the invitation back. The totals are worked out
        // again before they are shown.
        m.FerInvitacio(fTextBotons[size_t(parBoto)] == Invitar, Reixa->Row());
        m.PeuCalculaTotals();
        m.PeuPosaTotals();
        MostraDisplay();
        PosaPosicio(fPosicioTPV);
        break;
    case CursorPlats:
        m.CanviarPosicioCursorPrimersSegons();
        PosaPosicio(fPosicioTPV);
        break;
    case CanviPlat:
        m.CanviarPlatPrimersSegons();
        PosaPosicio(fPosicioTPV);
        break;
    case PreusAmbIva:
    case PreusSenseIva:
        m.ClickBotoIVAInclos();
        m.BuidaBufferEAN();
        PosaPosicio(fPosicioTPV);
        break;
    case CanviTaula:
        // This only opens the field; ValidaTaula moves or joins the document once another number
        // is typed.
        EditNumeroTaula->setEnabled(true);
        EditNumeroTaula->setFocus();
        break;
    case MovimentsCaixa:
        MostraMovimentsCaixa();
        PosaPosicio(fPosicioTPV);
        break;
    case DividirCompte: {
        // The split works on posted invoices: the document is billed first, then reloaded by
        // its number once the split window closes (it may have been paid or emptied there).
        if (!ComprovaDocumentLliure()) {
            PosaPosicio(epBotons);
            BotoINT->setFocus();
            break;
        }
        // A document already invoiced or beyond is not stored again. If the store fails, the split
        // window is not opened.
        if (fDades->EstatDocument() < etFacturat && !FerGravaDocument(etFacturat))
            break;
        const int numCap = fDades->DocumentAparcat.Capcalera.V_NUM_CAP;
        tZ72Opcions opcions;
        // The split window works on this same model through a bare pointer; fDades stays the owner
        // and must outlive the window, which it does because the call returns only when the window
        // closes.
        opcions.fPosaValorOpcio(QStringLiteral("Dades"), QVariant::fromValue(static_cast<void*>(fDades.get())));
        MostraFinestraModalAmbOpcions<TVQTPDFF>(0, opcions);
        AlliberaBloqueigDocument();
        if (numCap != 0 && FerCarregaDocumentSegonsID(numCap)) {
            PosaPosicio(epBotons);
            BotoINT->setFocus();
        } else {
            PosaTotEnBlancIEnfocaCapcalera();
        }
        break;
    }
    case Client:
        ObreFinestraClient();
        break;
    case TipusDocument:
        ObreDialegTipusDocument();
        break;
    case Habitacio:
        CarregaAHabitacioHotel();
        break;
    case Idioma:
        CanviaIdiomaDocument();
        break;
    case DescompteGeneral:
        DescompteGeneralClick();
        break;
    case Bascula: {
        // The weight read is typed into the quantity cell of the current row.
        const int fila = Reixa->Row();
        tZ72Bascula::LecturaPesABascula(Reixa->Cells(m.kColTPVDescripcio, fila).trimmed(),
                                        TextAMoneda(Reixa->Cells(m.kColTPVPreu, fila)));
        break;
    }
    default:
        break;
    }
}

void TVQTPV::PendentsClick()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("VenedorCambrerActiu"), EditNumeroCambreroVenedor->text().trimmed());
    o.fPosaValorOpcio(QStringLiteral("CambrerPotRectificarDocumentAltresCambrers"), QStringLiteral("S"));
    if (MostraFinestraModalAmbOpcions<TVQTPV6F>(OperacioTPV, o) != 1)
        return;
    const int numCap = o.fBuscaValorOpcio(QStringLiteral("NumCapRetorn")).toInt();
    if (numCap <= 0)
        return;
    // Cleared only after a document has been picked: closing the list, or a number of 0 or less,
    // leaves the present sale on the screen.
    PosaTotEnBlanc();
    if (FerCarregaDocumentSegonsTaula(tTPCF_Igual_SegonsNumeroAparcat, 0, numCap)) {
        PosaPosicio(epBotons);
        BotoINT->setFocus();
    } else {
        PosaTotEnBlancIEnfocaCapcalera();
    }
}

// The action depends on the position. In the table field it loads the last document. In the grid
// it parks the document, unless it is a counter sale, which goes on as if from the buttons. From
// there an invoice is billed, a delivery note is delivered and the rest is collected. The flag
// ignores a second press meanwhile.
void TVQTPV::BotoFINClick()
{
    if (fSemaforTractantFIN)
        return;
    fSemaforTractantFIN = true;
    auto fi = qScopeGuard([this] { fSemaforTractantFIN = false; });
    tVQTPC_Dades& m = *fDades;
    if (fPosicioTPV == epNumeroTaula) {
        if (FerCarregaDocumentSegonsTaula(tTPCF_Ultim, 0, 0)) {
            PosaPosicio(epBotons);
            BotoINT->setFocus();
        }
        return;
    }
    if (EsPosicioReixa(fPosicioTPV) && !m.VendaMostrador) {
        // Park.
        if (Reixa->MostrantInplaceEdit())
            Reixa->AmagaEditor(false);
        if (!ComprovaDocumentLliure())
            return;
        // Parking turns a free or reserved document into an occupied one; an invoiced one keeps
        // its state.
        const tEstatDocumentTPV estat = m.EstatDocument() <= etReserva ? etOcupat : m.EstatDocument();
        if (!FerGravaDocument(estat))
            return;
        // The lock goes only after the store, so that another terminal opening the table finds the
        // parked lines. The state set next makes AnarALinies ask for the lock again before more
        // lines are typed.
        AlliberaBloqueigDocument();
        m.SerFEstat(eTPC_Carregat);
        PosaPosicio(epBotons);
        BotoINT->setFocus();
        m.PintarDisplay(tmTotal, -1, Money());
        MostraDisplay();
        return;
    }
    if (fPosicioTPV == epBotons || EsPosicioReixa(fPosicioTPV)) {
        if (m.EstatDocument() == etCobrat)
            return;
        // A counter sale with an invoice skips this branch and is collected at once by Cobra.
        if (m.DadesEmpresa.TipusOperacio == etdTPV_Factura && !m.VendaMostrador) {
            // An invoice is billed: printed without payments, collected later.
            if (!ComprovaDocumentLliure())
                return;
            // Tested before the call because the hook may not be set; the user is then told and
            // the document keeps its state.
            if (!HooksVendaTPV().PassaAFacturat) {
                NoDisponible(Tx(51243, "la facturación de mesas"));
                return;
            }
            QString error;
            if (!HooksVendaTPV().PassaAFacturat(m, EditNumeroTaula->text().toInt(), EditPersones->text().toInt(), error)) {
                ComprovaConnexioTancada(error);
                MostraMissatge(error, mtError, 4, 0, windowTitle(), bdAceptar);
                return;
            }
            CanviaColors();
            PosaPosicio(epBotons);
            BotoINT->setFocus();
            m.ImprimirFactura(Money(), Money(), QString(), QString());
            AlliberaBloqueigDocument();
            return;
        }
        if (m.DadesEmpresa.TipusOperacio == etdTPV_Albara) {
            EntregaAlbara();
            return;
        }
        Cobra();
    }
}

// Collects the document and answers true only if it ended up paid. Everything that can refuse
// comes first: already collected, no lines, held by another terminal, no hook to post it. Then the
// document is stored if needed, the collecting window runs, the receipt is printed and the window
// is cleared or left showing the paid table.
bool TVQTPV::Cobra()
{
    tVQTPC_Dades& m = *fDades;
    if (m.EstatDocument() == etCobrat)
        return false;
    if (m.LiniesDeReixa().isEmpty()) {
        // Nothing to charge: no sale of 0,00 is posted for a table or a ticket without lines.
        Missatge(0, TextSenseLiniesACobrar(EditNumeroTaula->text().trimmed().toInt()), {}, mtInformation, 4);
        return false;
    }
    if (!ComprovaDocumentLliure())
        return false;
    if (!HooksVendaTPV().PassaACobrat) {
        // Nothing is charged that could not be posted.
        NoDisponible(Tx(55464, "el cobro de documentos"));
        return false;
    }
    // A document just loaded and not altered is already stored, so it goes straight to the
    // collecting window. One that is new or changed, or that has no number yet, is stored first.
    if (m.fEstat() != eTPC_Carregat || m.DocumentAparcat.Capcalera.V_NUM_CAP == 0) {
        if (!FerGravaDocument(m.EstatDocument() <= etReserva ? etOcupat : m.EstatDocument()))
            return false;
    }
    // The window takes the model, table and diners from these static members, so they are filled
    // before it opens.
    TVQTPVCobrament::Model = fDades.get();
    TVQTPVCobrament::Taula = EditNumeroTaula->text().trimmed().toInt();
    TVQTPVCobrament::Persones = EditPersones->text().trimmed().toInt();
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("COBRADO"), QVariant::fromValue(Money()));
    o.fPosaValorOpcio(QStringLiteral("CAMBIO"), QVariant::fromValue(Money()));
    o.fPosaValorOpcio(QStringLiteral("DIVISA"), QString());
    o.fPosaValorOpcio(QStringLiteral("NOMBRE_DIVISA"), QString());
    const int r = MostraFinestraModalAmbOpcions<TVQTPVCobrament>(OperacioCobramentTPV, o);
    // Results 1 and 13 both mean that the document is collected, but only 1 prints the ticket or
    // invoice. Any other result leaves the document unpaid, with its lock still held.
    if (r != 1 && r != 13)
        return false;
    AlliberaBloqueigDocument();
    if (r == 1) {
        const Money cobrat = VariantAMoneda(o.fBuscaValorOpcio(QStringLiteral("COBRADO")));
        const Money canvi = VariantAMoneda(o.fBuscaValorOpcio(QStringLiteral("CAMBIO")));
        const QString divisa = o.fBuscaValorOpcio(QStringLiteral("DIVISA")).toString();
        const QString nom = o.fBuscaValorOpcio(QStringLiteral("NOMBRE_DIVISA")).toString();
        if (m.DadesEmpresa.TipusOperacio == etdTPV_Ticket)
            m.ImprimirTicket(cobrat, canvi, divisa, nom);
        else
            m.ImprimirFactura(cobrat, canvi, divisa, nom);
    }
    m.DocumentAparcat.Capcalera.V_ESTADO = etCobrat;
    // A sale without a table has nothing to come back to, so the window is emptied for the next
    // one. A table stays on the screen as collected until BotoSUPClick frees it.
    if (m.DocumentAparcat.Capcalera.V_MESA == 0) {
        PosaTotEnBlancIEnfocaCapcalera();
    } else {
        CanviaColors();
        PosaPosicio(epBotons);
        BotoINT->setFocus();
    }
    return true;
}

void TVQTPV::CobraDesDeBarra()
{
    if (fDades->EstatDocument() == etCobrat)
        return;
    Cobra();
}

bool TVQTPV::ObreDialegTipusDocument()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), windowTitle());
    // The dialog reaches the model through this static pointer, which is set just while it is
    // open, so that nothing later uses a model that may be gone.
    TVQTPV2F::Model = fDades.get();
    const int r = MostraTractamentAmbOpcions(ClasseTractament<TVQTPV2F>(), OperacioTPV, 7272, o);
    TVQTPV2F::Model = nullptr;
    if (r != 1)
        return false;
    PosaNomDocument();
    EditSerieFactura->setText(fDades->DadesEmpresa.SerieFactura);
    CanviaColors();
    PosaPosicio(fPosicioTPV);
    return true;
}

int TVQTPV::ObreFinestraClient()
{
    tVQTPC_Dades& m = *fDades;
    if (!ComprovaDocumentLliure())
        return 0;
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("NumeroCambrerVenedor"), EditNumeroCambreroVenedor->text().trimmed());
    TVQTPV3F::Model = fDades.get();
    // The callbacks let the customer window refresh the document name and store through this
    // window. They hold this, so they are emptied as soon as the call returns.
    TVQTPV3F::OnPosaNomDocument = [this] { PosaNomDocument(); };
    TVQTPV3F::OnGravaDocument = [this](tEstatDocumentTPV e) { return FerGravaDocument(e); };
    const int clientAbans = EditNumeroClient->text().trimmed().toInt();
    // Under the sale window's own operation: the rights tree declares no operation of its own for it.
    const int r = MostraFinestraModalAmbOpcions<TVQTPV3F>(OperacioTPV, o);
    TVQTPV3F::Model = nullptr;
    TVQTPV3F::OnPosaNomDocument = nullptr;
    TVQTPV3F::OnGravaDocument = nullptr;
    // Results 1 and 4 both accept the customer, and 4 also recalculates the document. With any
    // other result the fields are left as they were.
    if (r == 1 || r == 4) {
        EditNumeroCambreroVenedor->setText(QString::number(m.pVenedorCambrerDocument));
        // An invoice keeps its series. A ticket gets the one in I_SER_FACT, but only when
        // I_FACT_TIC is I; in the remaining cases it is blank. Field, model data and header all
        // receive the same value.
        QString serie;
        if (m.DadesEmpresa.TipusOperacio == etdTPV_Factura)
            serie = m.DadesEmpresa.SerieFactura;
        else if (m.DadesEmpresa.TipusOperacio == etdTPV_Ticket && ValorINIText(QStringLiteral("I_FACT_TIC")) == QLatin1String("I"))
            serie = ValorINIText(QStringLiteral("I_SER_FACT"));
        EditSerieFactura->setText(serie);
        m.DadesEmpresa.SerieFactura = serie;
        m.DocumentAparcat.Capcalera.V_SER_FAC = serie;
        MostraDadesClient();
        EditNumeroClient->setText(QString::number(m.DadesEmpresa.Numero));
        // The contact person is read from the customer's record only when the customer has
        // changed, so accepting the same one keeps the person already set.
        if (m.DadesEmpresa.Numero != clientAbans && m.SincronitzaKDCLI(m.DadesEmpresa.Numero))
            m.DadesEmpresa.Persona = m.CacheCLI.fBuscaValorOpcio(QStringLiteral("C_PERSONA")).toString().trimmed();
        if (r == 4) {
            m.RecalculaDocument();
            m.PeuCalculaTotals();
            m.PeuPosaTotals();
        }
        CanviaColors();
    }
    PosaPosicio(epBotons);
    m.PintarDisplay(tmTotal, -1, Money());
    MostraDisplay();
    // Released on cancel too: the window is back at the buttons, and whatever is done next asks
    // ComprovaDocumentLliure for the lock again.
    AlliberaBloqueigDocument();
    return r;
}

void TVQTPV::CarregaAHabitacioHotel()
{
    tVQTPC_Dades& m = *fDades;
    bool recalcular = false;
    // The name and discount go in with the present values and may come back changed by the hotel.
    // If the transfer answers false, the document is not touched.
    QString nom = m.DadesEmpresa.Empresa;
    Money dto = m.DadesEmpresa.Dto;
    if (!m.TraspassaCarrecMarpulMuskeloSiCal(recalcular, nom, dto, false, false))
        return;
    // The document is now the guest's: no customer of ours, the name and discount the hotel gave.
    tVQTPC_DadesEmp& d = m.DadesEmpresa;
    d.Numero = 0;
    d.Empresa = nom;
    d.Persona.clear();
    d.Domicili.clear();
    d.Localitat.clear();
    d.NIF.clear();
    d.Dto = dto;
    d.PP = Money();
    d.Remesa = 0;
    d.FormaPago.clear();
    EditNumeroClient->clear();
    if (recalcular)
        m.RecalculaDocument();
    if (d.TipusOperacio != etdTPV_Albara) {
        // The old type is kept because the field is overwritten on the next line and the
        // recalculation needs to know what the prices were based on.
        const tTipusDocumentTPV abans = d.TipusOperacio;
        d.TipusOperacio = etdTPV_Albara;
        d.SerieFactura.clear();
        EditSerieFactura->clear();
        m.RecalculaSegonsCanviTipusDocument(abans);
        // Only a document that is already stored and was waiting at the buttons is stored again
        // here. In the grid it is left for the store that comes with parking or delivering. The
        // check comes last because it may take the lock or change the screen.
        if (fPosicioTPV == epBotons && m.DocumentAparcat.Capcalera.V_NUM_CAP != 0 && ComprovaDocumentLliure()) {
            FerGravaDocument(m.EstatDocument());
            BotoINT->setFocus();
        }
    }
    PosaNomDocument();
    MostraDadesClient();
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
    MostraDisplay();
    PosaPosicio(fPosicioTPV);
}

// Delivers and prints a delivery note. It needs someone to charge, a customer or a hotel guest. A
// note not yet delivered goes through the hook first; one at the invoiced state or beyond is only
// printed again and then follows the same closing steps.
void TVQTPV::EntregaAlbara()
{
    tVQTPC_Dades& m = *fDades;
    if (m.DadesEmpresa.Numero == 0 && m.pCliHot == 0) {
        Missatge(51013, QStringLiteral("Un albarán necesita un cliente."), {}, mtWarning, 4);
        PosaPosicio(epBotons);
        BotoINT->setFocus();
        return;
    }
    if (!ComprovaDocumentLliure())
        return;
    const bool restaurant = tVQTPC_Dades::EstatVolnikQuelm() == eQuelm;
    if (m.EstatDocument() < etFacturat) {
        if (!HooksVendaTPV().PassaAlbaraAEntregat) {
            NoDisponible(Tx(51244, "los albaranes del TPV"));
            return;
        }
        // The same preparation as in FerGravaDocument, needed here because the hook is called
        // without going through it.
        TreuFilesBuidesFinals();
        m.PeuCalculaTotals();
        QString error;
        if (!HooksVendaTPV().PassaAlbaraAEntregat(m, EditNumeroTaula->text().trimmed().toInt(),
                                                  EditPersones->text().trimmed().toInt(), error)) {
            ComprovaConnexioTancada(error);
            MostraMissatge(error, mtError, 4, 0, windowTitle(), bdAceptar);
            return;
        }
        tVQTPC_B::RefrescaStatusTaulaAPlanell(m.DocumentAparcat.Capcalera.V_MESA);
    }
    m.ImprimirAlbara();
    if (restaurant && m.pCliHot != 0 && m.DadesEmpresa.Numero == 0) {
        bool recalcular = false;
        QString nom = m.DocumentAparcat.Capcalera.V_NOMBRE;
        Money dto = m.DocumentAparcat.Capcalera.V_DTO_GRAL;
        m.TraspassaCarrecMarpulMuskeloSiCal(recalcular, nom, dto, true, true);
    }
    const tVQTPC_B_DadesTPV c = m.DocumentAparcat.Capcalera;
    // Outside a restaurant the document is deleted once printed. In a restaurant it stays on its
    // table until BotoSUPClick frees it. A failed deletion is shown, but the window is still
    // released and cleared.
    if (!restaurant) {
        try {
            tVQTPC_B::EsborraDocument(c.V_NUM_CAP, c.V_NUM_DOC, c.V_MESA);
        } catch (const Exception& e) {
            MostraError(e);
        }
    }
    AlliberaBloqueigDocument();
    if (restaurant && EditNumeroTaula->text().trimmed().toInt() > 0) {
        CanviaColors();
        PosaPosicio(epBotons);
        BotoINT->setFocus();
    } else {
        PosaTotEnBlancIEnfocaCapcalera();
    }
}

void TVQTPV::BuscaArticleNoValid()
{
    // The marked cell is copied and reset at once, so each failed validation is dealt with a
    // single time. If the cursor has moved or the editor has closed since, there is nothing left
    // to search for.
    const int col = fValidacioArticleCol, fila = fValidacioArticleFil;
    fValidacioArticleCol = fValidacioArticleFil = -1;
    if (col < 0 || Reixa->Col() != col || Reixa->Row() != fila || !Reixa->MostrantInplaceEdit())
        return;
    tZ72DadesDeThread* th = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    if (tVQTPC_Dades::EstatVolnikQuelm() == eQuelm) {
        // The editor is tested again because it may have closed while the search window was open;
        // the picked code is confirmed only if there is still a cell to hold it.
        if (ExecutaBuscaF3(10135, 0) == BuscaF3Triat && Reixa->MostrantInplaceEdit())
            Reixa->AutoIncrementa(true);
        return;
    }
    // A scanned bar code (8 or 13 digits with a right check digit) is not searched: it is reported.
    const QString text = Reixa->ValorInplaceEdit().trimmed();
    // The last digit is replaced by an asterisk and worked out again: 12345670 is sent as 1234567*
    // and comes back equal, as its check digit is 0, so it counts as scanned. With 12345671 the
    // results differ and the normal search opens.
    if ((text.size() == 8 || text.size() == 13) && CompletaDigitControlEAN(text.left(text.size() - 1) + u'*') == text) {
        QString referencia;
        tZ72Opcions trobat;
        if (th)
            BuscaArticlePerCodi(text, QVariant(), referencia, trobat, th);
        // The code does belong to an article after all, so the cell is confirmed again instead of
        // reporting it.
        if (!trobat.fBuscaValorOpcio(QStringLiteral("A_CODIGO")).toString().trimmed().isEmpty()) {
            Reixa->AutoIncrementa(true);
            return;
        }
        QApplication::beep();
        TVQTPC_ArticleInexistentF::MostraAvisArticleInexistent(fDades->BufferEAN.isEmpty() ? text : fDades->BufferEAN);
        return;
    }
    if (th && ExecutaBuscaF3(th->QuinaTaulaEs(QStringLiteral("KDART")), 0) == BuscaF3Triat && Reixa->MostrantInplaceEdit())
        Reixa->AutoIncrementa(true);
}

void TVQTPV::BuscaArticleF3()
{
    tZ72DadesDeThread* th = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    if (!th)
        return;
    // The search leaves its result in the cell editor, so one must be open beforehand.
    if (!Reixa->MostrantInplaceEdit())
        Reixa->EntraACellActual();
    const int codi = tVQTPC_Dades::EstatVolnikQuelm() == eQuelm ? 10135 : th->QuinaTaulaEs(QStringLiteral("KDART"));
    if (ExecutaBuscaF3(codi, 0) != BuscaF3Triat || !Reixa->MostrantInplaceEdit())
        return;
    // The code picked is validated as if typed and confirmed with Enter.
    Reixa->AutoIncrementa(true);
}

void TVQTPV::MostraDadesClient()
{
    const tVQTPC_DadesEmp& d = fDades->DadesEmpresa;
    QStringList linies;
    // Customer 12 shows as the number, a dash and the name. A name without a number, as for a
    // hotel guest, stands alone, and blank fields take no line.
    if (d.Numero != 0)
        linies << QString::number(d.Numero) + QStringLiteral(" - ") + d.Empresa.trimmed();
    else if (!d.Empresa.trimmed().isEmpty())
        linies << d.Empresa.trimmed();
    for (const QString& t : {d.Domicili, d.Localitat, d.NIF})
        if (!t.trimmed().isEmpty())
            linies << t.trimmed();
    if (!fDades->pHabitacio.trimmed().isEmpty())
        linies << Tx(51064, "Habitación") + QStringLiteral(" ") + fDades->pHabitacio.trimmed();
    PanelClient->setText(linies.join(QLatin1Char('\n')));
}

// Has no effect in the grid, so a press there cannot throw away lines being typed.
void TVQTPV::BotoINTClick()
{
    if (fPosicioTPV == epBotons || fPosicioTPV == epNumeroTaula)
        PosaTotEnBlancIEnfocaCapcalera();
}

void TVQTPV::BotoINIClick()
{
    tVQTPC_Dades& m = *fDades;
    switch (fPosicioTPV) {
    case epNumeroTaula:
        if (m.fEstat() == eTPC_Buit) {
            if (FerCarregaDocumentSegonsTaula(tTPCF_Primer, 0, 0)) {
                PosaPosicio(epBotons);
                BotoINT->setFocus();
            }
        }
        break;
    case epBotons:
        if (ComprovaDocumentLliure())
            AnarALinies();
        break;
    default:
        // Leaving the grid drops what was not stored, so it asks first if there are lines, and
        // only answer 6 goes on. A blank grid or an unopened sale leaves without a question.
        if (m.fEstat() != eTPC_Buit && !Reixa->EstaReixaBuida() &&
            Missatge(55502, QStringLiteral("Se perderán los cambios. ¿Continuar?"), {}, mtConfirmation, 3) != 6)
            return;
        PosaTotEnBlancIEnfocaCapcalera();
        break;
    }
}

// Deletes the document and frees its table, from the buttons only. An invoiced document is refused
// and just loses its lock. A collected one needs neither lock nor question, and a blank one no
// question. If the deletion fails, the window is not cleared.
void TVQTPV::BotoSUPClick()
{
    tVQTPC_Dades& m = *fDades;
    if (fPosicioTPV != epBotons)
        return;
    const tEstatDocumentTPV estat = m.EstatDocument();
    if (estat != etCobrat && !ComprovaDocumentLliure())
        return;
    if (estat == etFacturat) {
        AlliberaBloqueigDocument();
        PosaPosicio(epBotons);
        return;
    }
    const bool pregunta = !Reixa->EstaReixaBuida() && estat != etCobrat;
    if (pregunta && Missatge(51010, QStringLiteral("¿Borrar el documento de la mesa?"), {}, mtWarning, 3) != 6)
        return;
    if (estat == etOcupat && tVQElaboracio::Actiu()) {
        // The grid is emptied before ProcessaElaboracions runs, so that it works on a document
        // without lines, as the table is about to be.
        Reixa->SetRowCount(1);
        for (int c = 0; c < Reixa->ColCount(); ++c)
            Reixa->SetCells(c, 0, QString());
        tVQElaboracio::ProcessaElaboracions(m);
    }
    // A copy, not a reference: its number and table are still needed after the deletion, whatever
    // happens to the model's header.
    const tVQTPC_B_DadesTPV c = m.DocumentAparcat.Capcalera;
    try {
        // A delivered note of a hotel guest becomes the hotel's consumption once the table is freed.
        if (estat == etCobrat && c.V_TIP_DOC == etdTPV_Albara && c.V_CLI_HOT != 0 && c.V_NUM_DOC != 0)
            tVQTPC_B::PassaAlbaraAConsum(c.V_NUM_DOC);
        tVQTPC_B::EsborraDocument(c.V_NUM_CAP, c.V_NUM_DOC, c.V_MESA);
    } catch (const Exception& e) {
        MostraError(e);
        return;
    }
    tVQTPC_B::RefrescaStatusTaulaAPlanell(c.V_MESA);
    PosaTotEnBlancIEnfocaCapcalera();
}

void TVQTPV::BotoINSClick()
{
    // The same key pastes in the code column when no rows are being selected, and copies in the
    // other grid positions and at the buttons.
    if (fPosicioTPV == epReixaCodi && !Reixa->Seleccionant())
        PegaLinies();
    else if (fPosicioTPV == epBotons || EsPosicioReixa(fPosicioTPV))
        CopiaLinies();
}

void TVQTPV::BotoF4Click()
{
    if (fPosicioTPV == epBotons)
        ImprimeixDocumentAparcat();
    else if (OnMostraInformesTPV)
        OnMostraInformesTPV();
    else
        NoDisponible(Tx(51245, "los informes del TPV"));
}

// Gathers from the model and the fields what the printed pre-bill needs, as a copy that later
// changes do not reach. An empty window counts as free for the colour, which goes with red in the
// low byte as in CanviaColors.
tVQDocumentPreCompte TVQTPV::DocumentPreCompte() const
{
    const tVQTPC_Dades& m = *fDades;
    tVQDocumentPreCompte d;
    d.Tipus = m.DadesEmpresa.TipusOperacio;
    d.NumCap = m.DocumentAparcat.Capcalera.V_NUM_CAP;
    d.Client = m.DadesEmpresa.Numero;
    d.Cambrer = EditNumeroCambreroVenedor->text();
    d.NomClient = m.DadesEmpresa.Empresa;
    d.SerieFactura = m.DadesEmpresa.SerieFactura;
    d.NomDocument = NomTipusDocument->text();
    d.IdiomaClient = m.CacheCLI.fBuscaValorOpcio(QStringLiteral("C_IDIOMA")).toInt();
    const tEstatDocumentTPV estat = m.fEstat() == eTPC_Buit ? etLliure : m.EstatDocument();
    const QColor color = kColorEstat[estat];
    d.Color = TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
    d.Caption = windowTitle();
    return d;
}

void TVQTPV::ImprimeixDocumentAparcat()
{
    // The print works from the stored document, so an empty window or a sale without a number has
    // nothing to print.
    if (fDades->fEstat() == eTPC_Buit || fDades->DocumentAparcat.Capcalera.V_NUM_CAP <= 0)
        return;
    if (!ComprovaDretOperacio(OperacioTPV))
        return;
    try {
        const tZ72Opcions o = OpcionsDocumentAparcat(GLOB().ThreadPrincipal.get(), DocumentPreCompte());
        MostraPreCompteTPV(o, property("HelpContext").toInt());
    } catch (const Exception& e) {
        MostraError(e);
    }
}

void TVQTPV::CopiaLinies()
{
    int primera = -1, ultima = -1;
    // Only the first and last selected rows are handed on: with 2, 3 and 5 selected that is 2 and
    // 5. Without a selection both stay at -1, and FilesACopiarTPV decides which rows to take.
    if (Reixa->Seleccionant() && Reixa->NumFilesSeleccionades() > 0) {
        for (int r = 0; r < Reixa->RowCount(); ++r)
            if (Reixa->EstaFilaSeleccionada(r)) {
                if (primera < 0)
                    primera = r;
                ultima = r;
            }
    }
    const QList<int> files = FilesACopiarTPV(*fDades, primera, ultima);
    PosaLiniesAlPortapapers(LiniesDeFiles(*fReixaModel, files));
    RefrescaBotonsSegonsPosicio();
}

void TVQTPV::PegaLinies()
{
    const QByteArray dades = DadesPortapapersTPV();
    if (dades.isEmpty())
        return;
    QString error;
    // No value means that the clipboard text could not be read as lines, with the reason in error.
    // This is settled before the editor or the grid is touched.
    const std::optional<QList<QStringList>> linies = LlegeixLiniesTPV(dades, &error);
    if (!linies) {
        Missatge(51246, QStringLiteral("El portapapeles no contiene líneas válidas (%1)."), {error}, mtWarning, 4);
        return;
    }
    if (Reixa->MostrantInplaceEdit())
        Reixa->AmagaEditor(true);
    int fila = Reixa->Row();
    if (fila < 0)
        fila = 0;
    const bool repetits = ValorINIText(QStringLiteral("I_PRG_CANT")) == QLatin1String("S");
    if (fDades->fEstat() == eTPC_Buit)
        fDades->SerFEstat(eTPC_Alta);
    // The result has one flag for each clipboard line, in the same order, so index i finds the
    // text of a line that was refused. The others are pasted even so, and the refused ones are
    // listed at the end.
    const QList<bool> fets = PegaLiniesTPV(*fDades, *linies, fila, repetits);
    QStringList fora;
    for (int i = 0; i < fets.size(); ++i)
        if (!fets.at(i))
            fora << linies->at(i).value(0) + QStringLiteral(" ") + linies->at(i).value(1).trimmed();
    // A loaded document now differs from the stored one. Without this change of state Cobra would
    // take it as unaltered and collect it without storing the pasted lines.
    if (fDades->fEstat() == eTPC_Carregat)
        fDades->SerFEstat(eTPC_Rectificat);
    MostraDisplay();
    if (!fora.isEmpty())
        Missatge(51247, QStringLiteral("Líneas no pegadas:\n%1"), {fora.join(QStringLiteral("\n"))}, mtWarning, 4);
}
