/*
 * Turns a snapshot of the consumption window into the look of its buttons and the effect of
 * pressing them. BotoConsum picks caption, picture and enabled state by branching on the place,
 * the document state and the rights; BotonsConsum collects its answers for the whole bar.
 * AccioConsum asks BotoConsum first and then repeats the same branching to name the action, so a
 * change of condition in one must be matched in the other. Nothing is kept between calls, so a
 * fresh snapshot is enough and the calls can come in any order.
 */
#include "KD.Operacions.Consums.Botons.h"

namespace {

using P = tKDFAICPosicio;
using E = tKDFAICEstat;
using B = tKDFAICBotoBarra;

// Button image kinds (the shared button pictures).
constexpr int kImatgeEnviar = 10, kImatgeLlistat = 15, kImatgeImprimir = 17, kImatgeGravar = 26,
              kImatgeImpres = 28, kImatgeUltim = 31, kImatgeCancelar = 33, kImatgeModificar = 36,
              kImatgeCopiar = 37, kImatgePegar = 38, kImatgeAcceptar = 41;

// The switch has no default branch, so a new enumerator needs its own case here, or its button
// gets an empty name.
QString Nom(B b)
{
    switch (b) {
    case B::Boto2LinA: return QStringLiteral("Boto2LinA");
    case B::Boto2LinB: return QStringLiteral("Boto2LinB");
    case B::Boto2LinC: return QStringLiteral("Boto2LinC");
    case B::Boto2LinD: return QStringLiteral("Boto2LinD");
    case B::BotoF2: return QStringLiteral("BotoF2");
    case B::BotoF3: return QStringLiteral("BotoF3");
    case B::BotoF4: return QStringLiteral("BotoF4");
    case B::BotoANTERIOR: return QStringLiteral("BotoANTERIOR");
    case B::BotoSEGUENT: return QStringLiteral("BotoSEGUENT");
    case B::BotoINS: return QStringLiteral("BotoINS");
    case B::BotoSUP: return QStringLiteral("BotoSUP");
    case B::BotoINI: return QStringLiteral("BotoINI");
    case B::BotoFIN: return QStringLiteral("BotoFIN");
    case B::BotoINT: return QStringLiteral("BotoINT");
    }
    return {};
}

// The captions hold accented letters, so the literals are read as UTF-8. A disabled button still
// carries its caption and picture; Visible and TresPunts keep their defaults here.
tKDFAICBoto Boto(B b, bool actiu, int caption, const char* defecte, int imatge = 0, int enllac = 0)
{
    tKDFAICBoto r;
    r.Boto = b;
    r.Nom = Nom(b);
    r.Actiu = actiu;
    r.Caption = caption;
    r.Defecte = QString::fromUtf8(defecte);
    r.Imatge = imatge;
    r.Enllac = enllac;
    return r;
}

// The column counts together with the grid position, so a column number left over from an earlier
// cell has no effect at the account or on the bar.
bool A(const tKDFAICEstatBarra& e, tKDFAICColumna k) { return e.Posicio == P::Reixa && e.Columna == k; }
bool Editant(const tKDFAICEstatBarra& e) { return e.Estat == E::Alta || e.Estat == E::Modificant; }
// The document takes changes: the modify right, its lock, and it is not closed.
bool Obert(const tKDFAICEstatBarra& e) { return e.PotModificar && !e.Tancat; }
// Insert pastes: something to paste into, off the bar, no rows selected.
bool Enganxa(const tKDFAICEstatBarra& e)
{
    // The column is deliberately not tested here: it decides whether pasting is enabled, not
    // whether Insert means pasting. With lines on the clipboard and the cursor on the code column,
    // Insert reads "Pegar líneas" but is disabled.
    return e.Estat != E::Buit && e.Posicio != P::Botons && e.FilesSeleccionades == 0 && e.PortaPapersAmbLinies;
}

}  // namespace

tKDFAICBoto BotoConsum(const tKDFAICEstatBarra& e, tKDFAICBotoBarra parBoto)
{
    const bool botons = e.Posicio == P::Botons;
    switch (parBoto) {
    case B::Boto2LinA:
        // The quick entry on the account, else the lines' extra fields of the shown document.
        if (e.Posicio == P::Compte)
            return Boto(parBoto, e.PotModificar, 38530, "Entrada rápida");
        {
            // The braces around this local keep its initialisation out of reach of the later case
            // labels, which C++ would otherwise reject.
            tKDFAICBoto a = Boto(parBoto, botons && e.TaulaCampsExtra && e.PotModificar, 38535, "Campos añadidos");
            // Set apart from the enabled state: the dots also tell that extra values exist while
            // the cursor is off the bar and the button is disabled.
            a.TresPunts = e.TaulaCampsExtra && e.CampsExtraAmbValors;
            return a;
        }
    case B::Boto2LinB: return Boto(parBoto, botons && Obert(e), 38531, "Añadir línea");
    case B::Boto2LinC:
        // Tests PotModificar rather than Obert, because Obert is false for a closed document and
        // reopening would then be impossible.
        return e.Tancat ? Boto(parBoto, botons && e.PotModificar && e.AccesTancar, 38533, "Reabrir")
                        : Boto(parBoto, botons && e.PotModificar && e.AccesTancar, 38532, "Cerrar");
    case B::Boto2LinD: return Boto(parBoto, A(e, fiQuantitat) && Obert(e) && e.ArticleAmbRecepta, 38534, "Escandallo");
    case B::BotoF2:
        if (e.Posicio == P::Compte)
            return Boto(parBoto, e.AccesClients, 38540, "Clientes (F2)", 0, OperacioFitxerClientsConsum);
        if (A(e, fiCodi))
            return Boto(parBoto, e.AccesArticles, 38541, "Artículos (F2)", 0, OperacioFitxerArticlesConsum);
        // Every place other than the account and the code column ends here, so in the warehouse
        // field the button reads "Enviar" and is disabled.
        return Boto(parBoto, botons && e.AccesCorrespondencia, 5004, "Enviar (F2)", kImatgeEnviar);
    case B::BotoF3: {
        // Stays false at any place not listed below. The code column needs a document open to
        // changes, while the serial number and lot columns need one that is not closed and a
        // company that uses them.
        bool actiu = false;
        if (e.Posicio == P::Compte)
            actiu = true;
        else if (e.Posicio == P::Document)
            actiu = !e.CompteZero;
        else if (A(e, fiCodi))
            actiu = Obert(e);
        else if (A(e, fiNumFabricacio))
            actiu = !e.Tancat && e.NumerosSerie;
        else if (A(e, fiPartida))
            actiu = !e.Tancat && e.Partides;
        return Boto(parBoto, actiu, 5005, "Buscar (F3)");
    }
    case B::BotoF4:
        if (botons)
            return Boto(parBoto, e.AccesConsums, 5007, "Imprimir (F4)", kImatgeImprimir);
        return Boto(parBoto, e.Posicio == P::Compte && e.AccesLlistatClients, 5008, "Listado (F4)", kImatgeLlistat,
                    OperacioLlistatClientsConsum);
    case B::BotoANTERIOR: return Boto(parBoto, e.Estat != E::Buit && botons && e.HiHaAnterior, 5009, "Anterior");
    case B::BotoSEGUENT: return Boto(parBoto, e.Estat != E::Buit && botons && e.HiHaSeguent, 5010, "Siguiente");
    case B::BotoINS:
        // Pasting is tested before copying; since it requires zero selected rows, selecting even
        // one row turns Insert back into a copy.
        if (Enganxa(e))
            return Boto(parBoto, A(e, fiData) && Obert(e), 19303, "Pegar líneas (Ins)", kImatgePegar);
        // Copying leaves the document untouched, so selected rows can be copied from a closed one
        // too. With 3 rows selected the caption is 19301 and enabled; with none it is 19302,
        // enabled on the bar alone.
        return e.FilesSeleccionades > 0
                   ? Boto(parBoto, true, 19301, "Copiar líneas seleccionadas (Ins)", kImatgeCopiar)
                   : Boto(parBoto, botons, 19302, "Copiar líneas (Ins)", kImatgeCopiar);
    case B::BotoSUP:
        // The shown document on the bar; elsewhere the selected rows of one being changed.
        if (botons)
            return Boto(parBoto, Obert(e), 5013, "Suprimir (Supr)");
        // Obert alone does not prove that a document is there: an empty window with the modify
        // right and Tancat false passes it, hence the extra test on Buit.
        return Boto(parBoto, e.FilesSeleccionades > 0 && Obert(e) && e.Estat != E::Buit, 5025,
                    "Suprimir líneas (Supr)");
    case B::BotoINI:
        switch (e.Posicio) {
        case P::Compte: return Boto(parBoto, false, 5015, "Cancelar", kImatgeCancelar);
        case P::Document: return Boto(parBoto, true, 5015, "Cancelar", kImatgeCancelar);
        case P::Botons: return Boto(parBoto, Obert(e), 5014, "Modificar", kImatgeModificar);
        // Covers the warehouse field and the grid, where there is something to cancel once the
        // window is no longer empty.
        default: return Boto(parBoto, e.Estat != E::Buit, 5015, "Cancelar", kImatgeCancelar);
        }
    case B::BotoFIN:
        switch (e.Posicio) {
        case P::Compte: return Boto(parBoto, false, 0, "Grabar", kImatgeGravar);
        case P::Document: return Boto(parBoto, e.Estat == E::Buit, 0, "Último", kImatgeUltim);
        case P::Botons:
            return Boto(parBoto, e.Estat == E::Mostra && e.AccesConsums, 0, "Imprimir directo", kImatgeImpres);
        // Saving needs all three conditions: a new document whose rows are still blank
        // (FilaAmbValors false) keeps the button disabled even with every right.
        default: return Boto(parBoto, Editant(e) && Obert(e) && e.FilaAmbValors, 0, "Grabar", kImatgeGravar);
        }
    case B::BotoINT:
        // Done with the shown document: the window empties for the next one.
        return Boto(parBoto, botons && e.Estat == E::Mostra, 0, "Aceptar", kImatgeAcceptar);
    }
    // Reached by a value outside the enumeration; the default button it returns is disabled, so
    // AccioConsum answers Cap for it.
    return {};
}

QList<tKDFAICBoto> BotonsConsum(const tKDFAICEstatBarra& e)
{
    QList<tKDFAICBoto> r;
    // Relies on the enumerators being consecutive, with Boto2LinA first and BotoINT last. A button
    // declared after BotoINT would be left out of the bar.
    for (int b = int(B::Boto2LinA); b <= int(B::BotoINT); ++b)
        r << BotoConsum(e, B(b));
    return r;
}

tKDFAICAccio AccioConsum(const tKDFAICEstatBarra& e, tKDFAICBotoBarra parBoto)
{
    using Ac = tKDFAICAccio;
    // This gate carries the rights and states for the whole switch, so the cases below can return
    // an action without testing them again. Adding a line on a closed document stops here, for
    // example.
    if (!BotoConsum(e, parBoto).Actiu)
        return Ac::Cap;
    switch (parBoto) {
    case B::Boto2LinA: return e.Posicio == P::Compte ? Ac::EntradaRapida : Ac::CampsExtres;
    case B::Boto2LinB: return Ac::AfegeixLinia;
    case B::Boto2LinC: return Ac::CommutaTancat;
    case B::Boto2LinD: return Ac::DesplegaRecepta;
    case B::BotoF2:
        if (e.Posicio == P::Compte)
            return Ac::FitxerClients;
        if (A(e, fiCodi))
            return Ac::FitxerArticles;
        // Straight to correspondence through the print; without the print's right the
        // correspondence window itself.
        return e.AccesConsums ? Ac::EnviaCorrespondencia : Ac::FinestraCorrespondencia;
    case B::BotoF3:
        if (e.Posicio == P::Compte)
            return Ac::BuscaClient;
        if (e.Posicio == P::Document)
            return Ac::BuscaDocument;
        if (A(e, fiCodi))
            return Ac::BuscaArticle;
        // The enabled places not yet handled are the serial number and lot columns, so whatever is
        // not the first must be the second.
        return A(e, fiNumFabricacio) ? Ac::BuscaNumFab : Ac::BuscaPartida;
    case B::BotoF4: return e.Posicio == P::Botons ? Ac::Imprimeix : Ac::LlistatClients;
    case B::BotoANTERIOR: return Ac::Anterior;
    case B::BotoSEGUENT: return Ac::Seguent;
    // Uses the same test as the caption, so the press does what the button reads; the gate above
    // has already limited pasting to the date column.
    case B::BotoINS: return Enganxa(e) ? Ac::EnganxaLinies : Ac::CopiaLinies;
    case B::BotoSUP: return e.Posicio == P::Botons ? Ac::EsborraDocument : Ac::EsborraFiles;
    case B::BotoINI:
        if (e.Posicio == P::Document)
            return Ac::Buida;
        // At the account the button is disabled, so Abandona is left for the warehouse field and
        // the grid.
        return e.Posicio == P::Botons ? Ac::Modifica : Ac::Abandona;
    case B::BotoFIN:
        if (e.Posicio == P::Document)
            return Ac::UltimDocument;
        return e.Posicio == P::Botons ? Ac::ImprimeixDirecte : Ac::Grava;
    case B::BotoINT: return Ac::Accepta;
    }
    return Ac::Cap;
}
