/*
 * Turns a snapshot of the touch screen's state into what the screen should show: which panels and
 * fields are open, and the picture and enabled state of its bottom, process and extra buttons. The
 * result depends on the entry alone and nothing outside it is changed, so the caller recalculates
 * after a change of state and applies the answer. Working values such as the rights and the
 * document's state come first, and the three groups of buttons then branch on the position P.
 * Several branches compare positions with <= and >=, so the order of the position enumeration is
 * part of the logic.
 */
#include "VQ.Operacions.TPT.Posicio.h"

tTPTSortidaPosicio CalculaPosicio(const tTPTEntradaPosicio& e)
{
    tTPTSortidaPosicio s;
    const int P = e.P;
    const bool drets = e.DretModificar || e.DretAlta;
    const bool doc = e.DocumentObert;
    const bool cobrat = e.D == etCobrat;
    const bool taulaAmbDoc = P == epTPT_QUORVANumeroTaula && doc;

    // Panels and fields.
    s.PanelArticles = !cobrat && !taulaAmbDoc;
    // Sections close on one condition more than articles: while LiniesBarrejaPendents is set,
    // articles can still be chosen but the section cannot be changed.
    s.PanelSeccions = !cobrat && !e.LiniesBarrejaPendents && !taulaAmbDoc;
    s.PanelVenedors = !cobrat && !taulaAmbDoc;
    // With rights, the table can be edited until the document is invoiced or charged; without
    // them, only before a document is open and away from the buttons position.
    s.EditTaula = drets ? (!doc || (e.D != etFacturat && !cobrat)) : (P != epTPTBotons && !doc);
    s.EditPersones = drets && !taulaAmbDoc && !cobrat;
    s.EditClient = drets || (P != epTPTBotons && !doc);
    s.Teclat = P != epTPTBotons;
    // The order of the tests matters: missing rights or an open document at the table number close
    // the grid first, then being in the grid keeps it open even for a charged document.
    if (!drets || taulaAmbDoc)
        s.Reixa = false;
    else if (P == epTPTReixa)
        s.Reixa = true;
    else
        s.Reixa = doc && !cobrat;

    // Bottom buttons.
    auto& ant = s.Botons[bnANT];
    auto& sig = s.Botons[bnSIG];
    auto& bus = s.Botons[bnBUS];
    auto& sortir = s.Botons[bnSALIR];
    auto& ini = s.Botons[bnINI];
    auto& fin = s.Botons[bnFIN];
    auto& ok = s.Botons[bnOK];
    // The pictures of bus and ok are set once here, since the branches below change just their
    // enabled state.
    bus.Imatge = tTPT_Buscar;
    ok.Imatge = tTPT_Aceptar;
    const bool esTiquet = e.T == etdTPV_Ticket;
    const int ic = esTiquet && e.I_PRG_IMPC == QLatin1String("S") ? tTPT_Cobrar : tTPT_Imprimir;
    bus.Enabled = drets && P == epTPTBotons && e.D != etFacturat;
    // This value survives in the branches that set only the picture of ini; the counter sale with
    // an empty grid replaces the whole entry and enables it even so.
    ini.Enabled = (P != epTPTBotons || drets) && !cobrat;
    if (P == epTPT_QUORVANumeroTaula || P == epTPT_BLINTEXNumeroClient) {
        ant.Imatge = doc ? tTPT_Anterior : tTPT_Primer;
        sig.Imatge = doc ? tTPT_Seguent : tTPT_Ultim;
        // With a document open the arrows change picture but are disabled, so the position cannot
        // move to another record from here.
        ant.Enabled = sig.Enabled = !doc;
        bus.Enabled = true;
        sortir = {tTPT_Cancelar, !doc, {}};
        ini.Imatge = tTPT_Deshacer;
        fin = {tTPT_Imprimir, false, {}};
        ok.Enabled = true;
    } else if (P == epTPT_QUORVAPersones) {
        ant.Imatge = tTPT_Primer;
        sig.Imatge = tTPT_Ultim;
        ant.Enabled = sig.Enabled = false;
        bus.Enabled = false;
        sortir = {tTPT_Cancelar, !doc, {}};
        ini.Imatge = tTPT_Deshacer;
        fin = {ic, false, {}};
        ok.Enabled = true;
    } else if (P == epTPTReixa) {
        // With 3 rows, row 0 gives up off and down on (0 < 2), and row 2 gives up on and down off.
        // With no rows both are off.
        ant = {tTPT_Arriba, e.Fila > 0, {}};
        sig = {tTPT_Abajo, e.Fila < e.NumFiles - 1, {}};
        bus.Enabled = true;
        sortir = {tTPT_Esborrar, !e.ReixaNomesUnaFilaBuida, {}};
        ini.Imatge = tTPT_Deshacer;
        // A charged ticket goes back to the print picture even when ic is the charge one.
        fin = {esTiquet && cobrat ? int(tTPT_Imprimir) : ic, !e.ReixaBuida && e.VenedorActiu, {}};
        ok.Enabled = !e.VendaMostrador && e.VenedorActiu;
    } else if (P >= epTPTReixaDescripcio && P <= epTPTReixaPreu) {
        ant = {tTPT_Arriba, false, {}};
        sig = {tTPT_Abajo, false, {}};
        bus.Enabled = false;
        sortir = {tTPT_Cancelar, true, {}};
        ini.Imatge = tTPT_Retrocedir;
        fin = {ic, false, {}};
        ok.Enabled = true;
    } else if (e.VendaMostrador && e.ReixaBuida) {
        // Must be tested before the general branch, which would take these states from the
        // neighbouring documents and offer to delete.
        ant = {tTPT_Primer, true, {}};
        sig = {tTPT_Ultim, true, {}};
        bus.Enabled = false;
        sortir = {tTPT_Cancelar, true, {}};
        ini = {tTPT_Deshacer, true, {}};
        fin = {tTPT_Imprimir, false, {}};
        ok.Enabled = false;
    } else {
        ant = {tTPT_Anterior, !e.NoDocumentAnterior, {}};
        sig = {tTPT_Seguent, !e.NoDocumentSeguent, {}};
        bus.Enabled = false;
        sortir = {tTPT_Esborrar, e.DretModificar && e.D != etFacturat, {}};
        ini.Imatge = tTPT_Inici;
        // Once the ticket is charged this falls to the print entry, which is then disabled.
        if (esTiquet && e.I_PRG_IMPC == QLatin1String("S") && !cobrat)
            fin = {tTPT_Cobrar, true, {}};
        else
            fin = {tTPT_Imprimir, !e.ReixaBuida && !cobrat, {}};
        ok.Enabled = true;
    }

    // Process buttons.
    auto& A = s.Processos[0];
    auto& B = s.Processos[1];
    auto& C = s.Processos[2];
    auto& Dd = s.Processos[3];
    const bool teTaula = e.TaulaNoBuida;
    if (P <= epTPT_QUORVAPersones) {
        if (P == epTPT_QUORVAPersones || doc) {
            A = {51055, !doc, {}};
            B = {51064, drets && doc && e.HaObertMarpul, {}};
        } else {
            A = {51049, e.Dret50010, {}};
            B = {51097, e.Dret50015, {}};
        }
        C = {51053, P == epTPT_QUORVANumeroTaula && !doc, {}};
        Dd = {e.VendaMostrador ? 55432 : 55431,
              P == epTPT_QUORVANumeroTaula && e.I_REC_FACT.toUpper() == QLatin1String("M"), {}};
    } else if (P <= epTPTReixaPreu) {
        const bool dtog = e.I_PRG_DTOG == QLatin1String("S");
        const bool editaImport = P >= epTPTReixaDescompte && P <= epTPTReixaPreu;
        if (!esTiquet || !dtog)
            A.Imatge = 51055;
        else
            A.Imatge = e.ActivarAplicarDescuento && e.EditorObert && editaImport ? 51071 : 51061;
        A.Enabled = !e.MostrantObservacions && !e.LiniaBarrejaEnCurs;
        // Narrows a button that is still enabled, never reopens one. With ActivarAplicarDescuento
        // set, an ordinary line at the price with its editor open gives 51071 enabled; closing the
        // editor gives 51061 disabled.
        if (A.Enabled && esTiquet && dtog) {
            A.Enabled = !e.EsObservacio && !e.EsSuplement && !e.EsComponent;
            if (A.Enabled)
                A.Enabled = e.ActivarAplicarDescuento ? (e.EditorObert && editaImport)
                                                      : (!e.EditorObert && !e.ReixaBuida);
        }
        // The extra button 55437 counts twice below: it allows 51083 without HaObertMarpul, and it
        // keeps 51066 where 51112 would otherwise appear.
        const bool extra55437 = e.TagsBotonsExtra.contains(QStringLiteral("55437"));
        if (e.MostrantObservacions)
            B.Imatge = 51093;
        else if (e.TeBascula)
            B.Imatge = 51073;
        else if (teTaula && e.E != eTPC_Alta && e.T == etdTPV_Factura && (e.HaObertMarpul || extra55437))
            B.Imatge = 51083;
        else if (e.MostrantColumnaDescompte)
            B.Imatge = e.I_PRG_DTO == QLatin1String("S") && !extra55437 ? 51112 : 51066;
        else
            B.Imatge = 51066;
        // An empty code also passes this test, so the conditions that need a real article check
        // for emptiness separately.
        const bool codiNoZero = e.Codi != QLatin1String("0");
        bool q1 = false;
        {
            QString q = e.Quantitat.trimmed();
            q.replace(QLatin1Char(','), QLatin1Char('.'));
            q1 = q.toDouble() > 1;
        }
        if (P == epTPTReixa)
            B.Enabled = !e.Codi.isEmpty();
        else if (P == epTPTReixaQuantitat && e.TeBascula)
            B.Enabled = !e.Codi.isEmpty();
        else if (e.MostrantObservacions)
            B.Enabled = codiNoZero && q1 && !e.EsSuplement && !e.EditorObert;
        else if (e.LiniaBarrejaEnCurs || e.EditorObert || (e.Codi.isEmpty() && e.Descripcio.isEmpty()))
            B.Enabled = false;
        else
            B.Enabled = codiNoZero;
        if (!e.EditorObert || P != epTPTReixaPreu)
            C.Imatge = e.MostrantObservacions ? (e.MonitorEstret ? 51081 : 51088) : (e.MonitorEstret ? 51080 : 51067);
        else
            C.Imatge = esTiquet || e.PreusAmbIVA ? 51062 : 51059;
        if (e.MostrantObservacions)
            C.Enabled = !e.EditorObert || esTiquet;
        else if (e.EditorObert)
            C.Enabled = P == epTPTReixaPreu && !e.Codi.isEmpty() && codiNoZero;
        else
            C.Enabled = !e.ReixaBuida;
        QString q = e.Quantitat.trimmed();
        q.replace(QLatin1Char(','), QLatin1Char('.'));
        // Unlike q1, this accepts fractions and negative quantities: "-2" counts here but not
        // there.
        const bool quantitatNoZero = q.toDouble() != 0;
        if (e.Codi.isEmpty())
            Dd.Imatge = 51068;
        else if (P != epTPTReixaPreu)
            Dd.Imatge = 51065;
        else if (quantitatNoZero)
            Dd.Imatge = e.CellaDescompte.trimmed() == QLatin1String("99") ? 55433 : 55409;
        else
            Dd.Imatge = 51065;
        // A line without a code is blocked only when its description is blank, it is not the last
        // row and FilaSeguentTeCodiNoSuplement is set. In row 1 of 4 that disables the button; in
        // row 3 the same blank line enables it.
        if (e.Codi.isEmpty() && !e.ReixaNomesUnaFilaBuida)
            Dd.Enabled = !e.Descripcio.trimmed().isEmpty() || e.Fila == e.NumFiles - 1 || !e.FilaSeguentTeCodiNoSuplement;
        else if (e.LiniaBarrejaEnCurs || (e.EditorObert && P != epTPTReixaPreu))
            Dd.Enabled = false;
        else if (e.I_CAMB_PRE == QLatin1String("S")) {
            // At the price, a coded line with quantity "2" depends on ActivarAplicarDescuento;
            // with quantity "0" it takes the other path, which rejects the price position.
            if (P == epTPTReixaPreu && !e.Codi.isEmpty() && quantitatNoZero)
                Dd.Enabled = !e.ActivarAplicarDescuento;
            else
                Dd.Enabled = !e.Codi.isEmpty() && P != epTPTReixaPreu;
        }
    } else {
        C.Imatge = 51052;
        // Idioma counts from 1, so 3 takes NomsIdiomes[2]; the size check protects a shorter list.
        // A counter sale replaces C below and drops this caption.
        if (e.Idioma >= 1 && e.Idioma <= 6 && e.Idioma <= e.NomsIdiomes.size())
            C.Caption = e.NomsIdiomes[e.Idioma - 1];
        const bool reservaOcupat = e.D == etReserva || e.D == etOcupat;
        if (e.VendaMostrador) {
            A = {51049, e.Dret50010, {}};
            B = {51097, e.Dret50015, {}};
            Dd = {55432, e.I_REC_FACT.toUpper() == QLatin1String("M"), {}};
            C = {51053, !doc, {}};
        } else {
            A = {51055, drets && !cobrat, {}};
            if (e.HaObertMarpul)
                B = {51064, drets && e.D != etFacturat && !cobrat, {}};
            else
                B = {51083,
                     drets && teTaula && !cobrat && e.T == etdTPV_Factura &&
                         e.Modus != moDispositiuMobilHoritzontalExecucio && e.Modus != moDispositiuMobilVerticalExecucio,
                     {}};
            // Sets the enabled state alone, so the picture and language caption given above
            // remain.
            C.Enabled = drets && e.MultiIdioma && reservaOcupat;
            Dd.Imatge = reservaOcupat && teTaula ? 51078 : 51096;
            if (reservaOcupat && teTaula)
                Dd.Enabled = true;
            else
                Dd.Enabled = (drets && e.Dret50014 && e.Dret51096 && e.D == etFacturat) ||
                             (esTiquet && reservaOcupat && !teTaula);
        }
    }

    // Extra buttons.
    const bool editorTancat = !e.EditorObert;
    const bool aLinies = P >= epTPTReixa && P <= epTPTReixaPreu;
    QString quantitat = e.Quantitat.trimmed();
    quantitat.replace(QLatin1Char(','), QLatin1Char('.'));
    const bool ambQuantitat = quantitat.toDouble() != 0;
    const bool ambCodi = !e.Codi.isEmpty();
    for (const QString& t : e.TagsBotonsExtra) {
        // A tag that is not a number becomes 0 and reaches the default case: it stays disabled but
        // is still added, so Extres keeps the length and order of the tags.
        tTPTBotoEstat b{t.toInt(), false, {}};
        switch (b.Imatge) {
        case 55406: b.Enabled = e.Dret50010; break;
        case 55407:
            // There is no upper limit on P here, so positions after the price qualify too, unlike
            // with aLinies.
            b.Enabled = editorTancat && !e.LiniaBarrejaEnCurs && P >= epTPTReixa && !cobrat && !e.VendaMostrador;
            break;
        case 55408:
            b.Enabled = editorTancat && !e.LiniaBarrejaEnCurs && aLinies && ambCodi && ambQuantitat && !e.EsSuplement &&
                        !e.EsComponent && !e.VendaMostrador;
            break;
        case 55409:
        case 55433:
            b.Enabled = editorTancat && aLinies && ambCodi && ambQuantitat && !e.EsComponent && !e.VendaMostrador;
            // 55409 and 55433 act as one button with two pictures: a configured "55409" becomes
            // 55433 when the discount cell reads "99". While disabled it keeps its configured
            // picture.
            if (b.Enabled)
                b.Imatge = e.CellaDescompte.trimmed() == QLatin1String("99") ? 55433 : 55409;
            break;
        case 55410: b.Enabled = true; break;
        case 55412:
        case 55434:
        case 55435: b.Enabled = e.CaixoAmbBackOffice; break;
        case 55437:
            b.Enabled = P == epTPTReixa && e.MostrantColumnaDescompte && e.I_PRG_DTO == QLatin1String("S") && ambCodi;
            break;
        case 55438:
        case 55439: b.Enabled = e.BasculaAmbTara; break;
        default: break;
        }
        s.Extres << b;
    }
    return s;
}
