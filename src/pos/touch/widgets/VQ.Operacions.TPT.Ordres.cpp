// The touch sale window: ending and the quick collection, the document steps, the process buttons, the
// discount line, the keys and the display.
#include "VQ.Operacions.TPT.h"

#include "VQ.Operacions.TPT.Intern.h"

using namespace VQTPTIntern;

bool TVQTPT::RefusaSenseLinies()
{
    if (!Reixa->EstaReixaBuida() && !Dades->LiniesDeReixa().isEmpty())
        return false;
    Missatge(TextSenseLiniesACobrar(TextAEnter(Dades->pTaula)), mtInformation);
    return true;
}

void TVQTPT::AccioFIN()
{
    if (!HiHaDocument() || Dades->EstatDocument() == etCobrat || RefusaSenseLinies())
        return;
    tVQTPC_Dades& m = *Dades;
    const int taula = TextAEnter(m.pTaula);
    const int persones = TextAEnter(EditPersones->text());
    if (!m.pTaula.trimmed().isEmpty() && m.EstatTaulaCanviatPerAltreTerminal(m.pTaula)) {
        Missatge(QStringLiteral("Otro terminal ha cambiado esta mesa: vuelva a abrirla."));
        PosaTotEnBlancIEnfocaCapcalera();
        return;
    }
    // A ticket is collected at once; an invoice or delivery note is billed first and collected
    // with the next FIN.
    const bool cobrar = BotoFIN->Tag2 == tTPT_Cobrar || m.EstatDocument() == etFacturat ||
                        m.DadesEmpresa.TipusOperacio == etdTPV_Ticket;
    if (m.DadesEmpresa.TipusOperacio == etdTPV_Albara && m.EstatDocument() < etFacturat) {
        FinalitzaAlbara();
        return;
    }
    try {
        if (cobrar && m.DadesEmpresa.TipusOperacio == etdTPV_Ticket && ValorIni("I_PRG_IMPC") == QLatin1String("S")) {
            // A ticket whose amounts are asked: the payment frame takes over.
            ObreCobrament();
            return;
        }
        if (cobrar) {
            // Quick payment: the whole total in cash, in the company's currency.
            m.PeuCalculaTotals();
            const Money total = m.Acumulats.Total;
            if (OnCobramentRapid) {
                if (!OnCobramentRapid(*this, m, QString()))
                    return;
            } else if (!CobramentRapid(taula, persones, total)) {
                return;
            }
        } else {
            // The bill: the document is posted as billed and its bill printed; it stays on the table.
            if (OnFactura) {
                if (!OnFactura(*this, m))
                    return;
            } else {
                m.FerGravaDocument(etFacturat, taula, persones);
                if (m.ImpressoraTPVActivada) {
                    const bool imprès = m.DadesEmpresa.TipusOperacio == etdTPV_Factura
                                            ? m.ImprimirFactura(Money(), Money(), QString(), QString())
                                            : m.ImprimirTicket(Money(), Money(), QString(), QString());
                    if (!imprès)
                        Missatge(QStringLiteral("La cuenta está registrada, pero no se ha podido imprimir."));
                }
            }
            m.DocumentAparcat.Capcalera.V_ESTADO = etFacturat;
            m.SerFEstat(eTPC_Carregat);
            CanviaColors();
            PosaPosicio(epTPTBotons);
            return;
        }
    } catch (const std::exception& e) {
        MostraError(e);
        return;
    }
    PosaTotEnBlancIEnfocaCapcalera();
}

bool TVQTPT::CobramentRapid(int parTaula, int parPersones, Money parTotal)
{
    tVQTPC_Dades& m = *Dades;
    const int numCap = m.DocumentAparcat.Capcalera.V_NUM_CAP;
    // What a failed posting left collected belongs to this document and this amount only.
    if (fCobramentRapid.NumCap != numCap || fCobramentRapid.Import != parTotal)
        fCobramentRapid = {numCap, parTotal, false, QString()};
    // The whole total in cash through the payment router (the cash machine when one is installed).
    const QString referencia = m.TexteReferenciaATarja();
    bool cobrat2 = true;
    QString autoritzacio2;
    if (!CobraSegonsMitjaCobrament(QString(), fCobramentRapid.Cobrat, referencia, parTotal, fCobramentRapid.Autoritzacio,
                                   Money(), QString(), cobrat2, referencia, autoritzacio2))
        return false;  // the router and its device have told the cashier; nothing changed
    const tVQTPC_Cobraments c{{parTotal, QString(), 0, fCobramentRapid.Autoritzacio}, {}, Money(), Money()};
    QString error;
    try {
        if (OnPassaACobrat)
            OnPassaACobrat(m, parTaula, parPersones, c);
        else
            m.PassarDocumentACobrat(parTaula, parPersones, &c);
    } catch (const Exception& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!error.isEmpty()) {
        // Collected but not posted: the collection stays recorded, so that FIN again posts
        // without collecting a second time.
        QString t = QStringLiteral("El cobro está hecho pero el documento no se ha podido contabilizar: %1").arg(error);
        if (!fCobramentRapid.Autoritzacio.trimmed().isEmpty())
            t += QStringLiteral("\nAutorización: %1").arg(fCobramentRapid.Autoritzacio.trimmed());
        t += QStringLiteral("\nPulse FIN de nuevo para reintentarlo: no se cobrará otra vez.");
        // Not posted for the closed connection: the program's handler asks to connect again and
        // gives FIN again, which posts without collecting a second time.
        MostraError(t);
        return false;
    }
    fCobramentRapid = {};
    ObreCalaixCaixa();
    if (m.ImpressoraTPVActivada && !m.ImprimirTicket(parTotal, Money(), QString(), QString()))
        Missatge(QStringLiteral("El cobro está registrado, pero no se ha podido imprimir el ticket."));
    return true;
}

void TVQTPT::AccioINI()
{
    if (fPosicio == epTPTBotons && HiHaDocument()) {
        Reixa->setFocus();
        if (Reixa->currentRow() < 0)
            Reixa->setCurrentCell(0, Cols.Codi);
        PosaPosicio(epTPTReixa);
    } else if (fPosicio == epTPTReixa) {
        PosaPosicio(epTPTBotons);
    } else if (fPosicio >= epTPTReixaDescripcio && fPosicio <= epTPTReixaPreu && EditorObert()) {
        // Back one character (the whole text when it is all selected).
        if (EditorCella->hasSelectedText() && EditorCella->selectedText() == EditorCella->text())
            EditorCella->clear();
        else
            EditorCella->backspace();
    } else if (fPosicio == epTPT_QUORVANumeroTaula && HiHaDocument()) {
        // The table change is undone.
        EditNumeroTaula->setText(Dades->pTaula);
        PosaPosicio(epTPTBotons);
    } else if (fPosicio <= epTPT_QUORVAPersones) {
        EditNumeroTaula->clear();
        EditPersones->clear();
        EditNumeroTaula->setFocus();
        PosaPosicio(epTPT_QUORVANumeroTaula);
    }
}

void TVQTPT::AccioANT()
{
    if (fPosicio == epTPTBotons || !HiHaDocument()) {
        NavegaDocuments(HiHaDocument() ? tTPCF_Anterior : tTPCF_Primer);
        return;
    }
    if (fPosicio == epTPTReixa) {
        Reixa->setCurrentCell(std::max(0, Reixa->currentRow() - 1), Cols.Codi);
        PosaPosicio(epTPTReixa);
    }
}

void TVQTPT::AccioSIG()
{
    if (fPosicio == epTPTBotons || !HiHaDocument()) {
        NavegaDocuments(HiHaDocument() ? tTPCF_Seguent : tTPCF_Ultim);
        return;
    }
    if (fPosicio == epTPTReixa) {
        Reixa->setCurrentCell(std::min(Reixa->rowCount() - 1, Reixa->currentRow() + 1), Cols.Codi);
        PosaPosicio(epTPTReixa);
    }
}

void TVQTPT::AccioProces(int parTag)
{
    switch (parTag) {
    case 51067:
    case 51080:
        MostraObservacionsLinia();
        PosaPosicio(fPosicio);
        return;
    case 51068:
        // A free-text observation on the selected row, with the observations of its dish shown.
        MostraObservacionsLinia();
        EditaDescripcio();
        return;
    case 51081:
    case 51088:
        SetTPTMostrantObservacionsiSuplements(false);
        PosaPosicio(fPosicio);
        return;
    case 51078:
        // Change the table: the number typed next replaces the shown one.
        EditNumeroTaula->setFocus();
        EditNumeroTaula->selectAll();
        PosaPosicio(epTPT_QUORVANumeroTaula);
        return;
    case 51066:
        EditaCella(Cols.Quantitat, epTPTReixaQuantitat);
        return;
    case 51064:
        CarrecHabitacio();
        return;
    case 51052:
        CanviaIdiomaDocument();
        return;
    case 55431:
    case 55432:
        // Counter sale on or off, between documents.
        if (HiHaDocument())
            return;
        Dades->VendaMostrador = !Dades->VendaMostrador;
        EditNumeroTaula->clear();
        EditPersones->clear();
        CanviaColors();
        PosaNomDocument();
        if (Dades->VendaMostrador) {
            PosaPosicio(epTPTBotons);
            setFocus();
        } else {
            EditNumeroTaula->setFocus();
            PosaPosicio(epTPT_QUORVANumeroTaula);
        }
        return;
    case 51065:
        EditaCella(Cols.Preu, epTPTReixaPreu);
        return;
    case 51061:
        AfegeixLiniaDescompte();
        return;
    case 51093: {
        // One unit of the selected dish to a line of its own (for its own observations).
        int nova = -1;
        if (tpt::SeparaUnitat(*Dades, Reixa->currentRow(), &nova)) {
            Reixa->setCurrentCell(nova, Cols.Codi);
            RefrescaDisplay();
        }
        PosaPosicio(fPosicio);
        return;
    }
    case 51062:
    case 51059:
        Dades->ClickBotoIVAInclos();
        fBufferCodi.clear();
        PosaPosicio(fPosicio);
        return;
    case 51071:
        AplicaDescompte();
        return;
    case 51073:
        // The quantity cell takes the weight the scale reads.
        if (EditaCella(Cols.Quantitat, epTPTReixaQuantitat))
            tpcbascula::LlegeixPesLinia(*Dades, Reixa->currentRow());
        return;
    case 55437:
        EditaCella(Cols.DTO, epTPTReixaDescompte);
        return;
    case 55406:
    case 55412:
    case 55434:
    case 55435:
    case 55438:
    case 55439:
        // The drawer, the cash machine's own processes and the scale's tare, through the device layer.
        tpt::AccioDispositiu(parTag);
        return;
    case 51112:
        EditaCella(Cols.DTO, epTPTReixaDescompte);
        return;
    case 55410:
        Dades->ImpressoraTPVActivada = !Dades->ImpressoraTPVActivada;
        for (tZ72Boto2LinTPT* b : BotonsExtraPanelProcessos)
            if (b->Tag == 55410) {
                b->NumColor = Dades->ImpressoraTPVActivada ? 2 : 1;
                b->update();
            }
        return;
    case 55407:
        Dades->CanviarPosicioCursorPrimersSegons();
        ActualitzaPrimersiSegonsPlats(Reixa->currentRow());
        return;
    case 55408:
        Dades->CanviarPlatPrimersSegons();
        ActualitzaPrimersiSegonsPlats(Reixa->currentRow());
        return;
    case 51096:
        ObreCobrament();
        return;
    case 51083:
        DivideixCompte();
        return;
    case 55409:
    case 55433:
        TancaEditor();
        Dades->FerInvitacio(parTag == 55409, Reixa->currentRow());
        Dades->PeuCalculaTotals();
        Dades->PeuPosaTotals();
        PosaPosicio(fPosicio);
        return;
    default:
        // The frames (customer, reprint, pending documents, cash movements); any other tag is
        // no action of this window.
        tpt::ObraFrameProces(*this, parTag);
    }
}

void TVQTPT::AfegeixLiniaDescompte()
{
    const int actual = Reixa->currentRow();
    if (!HiHaDocument() || actual < 0 ||
        (Reixa->EstaFilaBuida(actual) && Reixa->fGetCells(Cols.Codi, actual).trimmed().isEmpty()))
        return;
    TancaEditor();
    Reixa->setFocus();
    int fila = Reixa->rowCount();
    if (Reixa->rowCount() == 1 && Reixa->EstaFilaBuida(0))
        fila = 0;
    else
        Reixa->setRowCount(fila + 1);
    Reixa->setCurrentCell(fila, Cols.Codi);
    tpt::PreparaLiniaDescompte(*Dades, fila, T(55457).arg(QString()).trimmed());
    // The waiter types the percentage in the price cell.
    if (EditaCella(Cols.Preu, epTPTReixaPreu))
        ActivarAplicarDescuento = true;
    PosaPosicio(fPosicio);
}

bool TVQTPT::AplicaDescompte()
{
    if (!ActivarAplicarDescuento || !EditorObert())
        return false;
    const QString text = EditorCella->text().trimmed();
    bool ok = false;
    int percentatge = text.toInt(&ok);
    if (!ok || percentatge <= 0) {
        // Nothing to apply: the line stays awaiting its percentage.
        QApplication::beep();
        EditorCella->selectAll();
        EditorCella->setFocus();
        return false;
    }
    percentatge = std::min(percentatge, 100);
    const int fila = EditorCella->property("fila").toInt();
    ActivarAplicarDescuento = false;
    TancaEditor();
    tpt::AplicaLiniaDescompte(*Dades, fila, percentatge, T(55457).arg(QString::number(percentatge) + QLatin1Char('%')));
    Reixa->setCurrentCell(fila, Cols.Codi);
    Dades->PintarDisplay(tmLiniaArticle, fila, Money());
    RefrescaDisplay();
    PosaPosicio(epTPTReixa);
    return true;
}

void TVQTPT::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // With a frame on top its fields take the keys; Esc and F3 stand for its buttons. The payment
    // frame keeps the arrows, Home and End for the bottom buttons.
    if (FrameActiu()) {
        if (Key == Qt::Key_Escape && BotoSalir->isEnabled()) {
            Key = 0;
            BotoClick(BotoSalir);
            return;
        } else if (Key == Qt::Key_F3 && BotoBuscar->isEnabled()) {
            Key = 0;
            BotoClick(BotoBuscar);
            return;
        }
        if (!qobject_cast<TVQFrameTPTCobrament*>(FrameActiu()) ||
            (Key != Qt::Key_Up && Key != Qt::Key_Down && Key != Qt::Key_Home && Key != Qt::Key_End))
            return;
    }
    // A scanner types its code and Enter while a document is shown.
    if ((HiHaDocument() || Dades->VendaMostrador) && (fPosicio == epTPTReixa || fPosicio == epTPTBotons)) {
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            if (!fBufferCodi.isEmpty()) {
                const QString codi = fBufferCodi;
                fBufferCodi.clear();
                try {
                    EntraCodi(codi);
                } catch (...) {
                    // Kept for Return given again once connected again (the step failed before
                    // it took the code).
                    fBufferCodi = codi;
                    throw;
                }
                Key = 0;
                return;
            }
        } else if (Key >= 0x20 && Key < 0x7F && !(Shift & (Qt::ControlModifier | Qt::AltModifier))) {
            if (fBufferCodi.size() < 36)
                fBufferCodi += QChar(Key);
            Key = 0;
            return;
        }
    }
    // Keys stand for the bottom buttons showing the matching picture.
    const auto clica = [&](tZ72BotoTPT* parBoto, std::initializer_list<int> parImatges) {
        if (!parBoto->isEnabled() || std::find(parImatges.begin(), parImatges.end(), parBoto->Tag2) == parImatges.end())
            return false;
        Key = 0;
        BotoClick(parBoto);
        return true;
    };
    bool fet = false;
    switch (Key) {
    case Qt::Key_Home: fet = clica(BotoAnteriorReg, {tTPT_Primer}) || clica(BotoINI, {tTPT_Inici, tTPT_Deshacer}); break;
    case Qt::Key_End: fet = clica(BotoSeguentReg, {tTPT_Ultim}) || clica(BotoFIN, {tTPT_Final, tTPT_Imprimir, tTPT_Cobrar}); break;
    case Qt::Key_F3: fet = clica(BotoBuscar, {tTPT_Buscar}); break;
    case Qt::Key_Escape: fet = clica(BotoSalir, {tTPT_Cancelar}); break;
    case Qt::Key_Delete: fet = clica(BotoSalir, {tTPT_Esborrar}); break;
    case Qt::Key_Up: fet = clica(BotoAnteriorReg, {tTPT_Arriba}); break;
    case Qt::Key_Down: fet = clica(BotoSeguentReg, {tTPT_Abajo}); break;
    case Qt::Key_Right: fet = clica(BotoSeguentReg, {tTPT_Seguent}); break;
    case Qt::Key_Left: fet = clica(BotoAnteriorReg, {tTPT_Anterior}); break;
    default: break;
    }
    if (fet)
        return;
    TVQTPTA::FormKeyDown(Key, Shift);
}

void TVQTPT::RefrescaDisplay()
{
    const int fila = Reixa->currentRow();
    if (fila < 0 || Reixa->EstaFilaBuida(fila)) {
        DisplayLinia1->setText(EditNumeroTaula->text().isEmpty() ? T(55461) : T(55428) + QLatin1Char(' ') + EditNumeroTaula->text());
        QString total = PeuReixa->Text(QStringLiteral("ImportTotal"));
        if (PeuReixa->TeEtiqueta(QStringLiteral("ImportTotalDecimals")))
            total += PeuReixa->Text(QStringLiteral("ImportTotalDecimals"));
        DisplayLinia2->setText(Reixa->EstaReixaBuida() ? QString() : total);
        return;
    }
    DisplayLinia1->setText(Reixa->fGetCells(Cols.Descripcio, fila).trimmed());
    DisplayLinia2->setText(Reixa->fGetCells(Cols.Quantitat, fila).trimmed() + QStringLiteral(" x ") +
                           Reixa->fGetCells(Cols.Preu, fila).trimmed());
}
