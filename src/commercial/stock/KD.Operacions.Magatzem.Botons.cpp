/*
 * Works out the buttons of the warehouse movements window, and what A, F2, F3 and Insert do, from
 * a state snapshot alone. BotonsMoviment builds the bar and takes the caption of A and the enabled
 * state of F3 from the matching action functions. The action functions do not repeat every right,
 * so the enabled state in the bar has to be respected before acting on their answer.
 */
#include "KD.Operacions.Magatzem.Botons.h"

#include "KD.Operacions.Magatzem_B.h"

namespace {

using P = tKDALIRPosicio;

bool Editant(const tKDALIREstatBarra& e) { return e.Estat == tKDALIREstat::Alta || e.Estat == tKDALIREstat::Modificant; }
// Joins the window's right with the narrower one on the movement type. Pasting, editing a cell and
// deleting test PotModificar alone.
bool PotCanviar(const tKDALIREstatBarra& e) { return e.PotModificar && e.PotCanviar; }
bool A(const tKDALIREstatBarra& e, int parItem) { return e.Posicio == P::Reixa && e.Item == parItem; }

tKDALIRBoto B(const char* nom, bool actiu, int caption = 0, const char* defecte = "", bool visible = true)
{
    // A hidden button is forced to disabled: with TallesColors off, the sizes button is neither
    // shown nor enabled, even on an article with variants.
    return {QString::fromLatin1(nom), visible, visible && actiu, caption, QString::fromUtf8(defecte)};
}

bool Enganxa(const tKDALIREstatBarra& e)
{
    // One selected line counts as no selection, here and in Copia. The current line must have no
    // code, so pasting is not offered on a line already filled in.
    return e.Estat != tKDALIREstat::Buit && e.Posicio != P::Botons && e.PortaPapersAmbLinies &&
           e.FilesSeleccionades <= 1 && e.LiniaBuida;
}

bool Copia(const tKDALIREstatBarra& e) { return e.Posicio == P::Botons || e.FilesSeleccionades > 1; }

}  // namespace

// Has no Cap answer: it returns AfegeixLinia even where BotonsMoviment disables the button.
tKDALIRAccio AccioBoto2LinA(const tKDALIREstatBarra& e)
{
    if (A(e, itCodi) && PotCanviar(e) && e.UltimaLinia)
        return tKDALIRAccio::InsereixArticles;
    return tKDALIRAccio::AfegeixLinia;
}

tKDALIRAccio AccioF2(const tKDALIREstatBarra& e)
{
    if (A(e, itCodi) || A(e, itQuantitat))
        return tKDALIRAccio::FitxerArticles;
    if (e.Posicio == P::Botons && e.Estat == tKDALIREstat::Mostra)
        return tKDALIRAccio::EnviaMoviment;
    return tKDALIRAccio::Cap;
}

// BotonsMoviment enables F3 whenever this is not Cap, so a new searchable column added here
// enables the button as well.
tKDALIRAccio AccioF3(const tKDALIREstatBarra& e)
{
    if (A(e, itCodi))
        return tKDALIRAccio::BuscaArticle;
    if (A(e, itNumFab))
        return tKDALIRAccio::BuscaNumFab;
    if (A(e, itPartida))
        return tKDALIRAccio::BuscaPartida;
    return tKDALIRAccio::Cap;
}

tKDALIRAccio AccioINS(const tKDALIREstatBarra& e)
{
    if (e.Posicio == P::Botons)
        return e.Estat != tKDALIREstat::Buit ? tKDALIRAccio::CopiaLinies : tKDALIRAccio::Cap;
    if (A(e, itCodi) && e.FilesSeleccionades > 1)
        return tKDALIRAccio::CopiaLinies;
    // Without the modify right this ends in Cap instead of falling through to the cell editor
    // below.
    if (A(e, itCodi) && Enganxa(e))
        return e.PotModificar ? tKDALIRAccio::EnganxaLinies : tKDALIRAccio::Cap;
    if (e.Posicio == P::Reixa && Editant(e) && e.PotModificar && !e.EditorObert)
        return tKDALIRAccio::EditaCella;
    return tKDALIRAccio::Cap;
}

QList<tKDALIRBoto> BotonsMoviment(const tKDALIREstatBarra& e)
{
    const bool botons = e.Posicio == P::Botons;
    const bool reixa = e.Posicio == P::Reixa;
    const bool canvia = PotCanviar(e);

    // A: insert articles on the code column of the last line, else add a line.
    const tKDALIRBoto a = AccioBoto2LinA(e) == tKDALIRAccio::InsereixArticles
                              ? B("Boto2LinA", true, 38045, "Insertar artículos")
                              : B("Boto2LinA", canvia && ((botons && !e.PrimeraLiniaBuida) || (reixa && Editant(e))),
                                  38040, "Añadir línea");
    // B: explode the cost breakdown of the line's article.
    const tKDALIRBoto b =
        B("Boto2LinB", A(e, itQuantitat) && canvia && e.ArticleAmbEscandall, 38044, "Desglosar escandallo");
    // C and D: the warehouse situation with several warehouses, the size and colour entry.
    const bool actiuTalles = A(e, itQuantitat) && canvia && e.ArticleAmbVariants;
    // The sizes entry has one place at a time. With several warehouses C shows their situation and
    // D takes the sizes; with a single warehouse C takes the sizes and D is hidden.
    tKDALIRBoto c;
    if (e.MultiMagatzem)
        c = B("Boto2LinC", A(e, itMagInicial) || A(e, itMagFinal) || A(e, itQuantitat), 38041, "Situación almacenes");
    else
        c = B("Boto2LinC", actiuTalles, 38042, "Tallas y colores", e.TallesColors);
    const tKDALIRBoto d = B("Boto2LinD", actiuTalles, 38042, "Tallas y colores", e.TallesColors && e.MultiMagatzem);

    // F2: the articles file on the code and quantity columns, else sending the shown movement.
    const tKDALIRBoto f2 = A(e, itCodi) || A(e, itQuantitat)
                               ? B("BotoF2", e.AccesArticles, 38541, "Artículos (F2)")
                               : B("BotoF2", botons && e.Estat == tKDALIREstat::Mostra && e.AccesCorreu, 5004,
                                   "Enviar (F2)");
    const tKDALIRBoto f3 = B("BotoF3", AccioF3(e) != tKDALIRAccio::Cap, 5005, "Buscar (F3)");
    // F4: the movement's print while there is one, else the movements list.
    const bool registre = e.Estat != tKDALIREstat::Buit || e.Posicio != P::Numero;
    // The list is offered in an empty window standing on the number. Anywhere else the caption is
    // "Imprimir", enabled on the bar alone.
    const tKDALIRBoto f4 = registre ? B("BotoF4", botons, 5007, "Imprimir (F4)")
                                    : B("BotoF4", true, 5008, "Listado (F4)");

    // Pasting wins over copying, and editing is what remains in the grid of a movement being
    // entered or changed. With 3 lines selected the copy caption is 19301, with 1 or none 19302.
    tKDALIRBoto ins;
    if (Enganxa(e))
        ins = B("BotoINS", A(e, itCodi) && e.PotModificar, 19303, "Pegar líneas (Ins)");
    else if (Copia(e) || !reixa || !Editant(e))
        ins = B("BotoINS", e.FilesSeleccionades > 1 || e.Estat != tKDALIREstat::Buit,
                e.FilesSeleccionades > 1 ? 19301 : 19302,
                e.FilesSeleccionades > 1 ? "Copiar líneas seleccionadas (Ins)" : "Copiar líneas (Ins)");
    else
        ins = B("BotoINS", e.PotModificar && !e.EditorObert, 0, "Editar (Ins)");

    const tKDALIRBoto sup =
        B("BotoSUP", e.PotModificar && (botons || e.Estat == tKDALIREstat::Buit || (reixa && Editant(e))), 5013,
          "Suprimir (Supr)");
    // Hidden buttons stay in the list, so each keeps its position whatever the state.
    return {a, b, c, d, f2, f3, f4, ins, sup};
}
