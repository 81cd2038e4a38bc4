/*
 * Ties the rules shared by all parties to the supplier tables. Most functions supply just the
 * table, the columns or a parameterised query, and leave the work to a shared routine. The rest
 * are fixed lists: the reasons that block a deletion, with their Spanish words, and the VAT
 * classes. The text ids returned by MotiuNoEsborratProveidor are the ones
 * TextMotiuNoEsborratProveidor puts into words, so those two change together. Nothing is kept
 * between calls except constant lists built on first use.
 */
#include "KD.Proveidors.Regles.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Mestres.Comu.h"
#include "KD.Mestres.Venedors.h"
#include "KD.Tercers.Regles.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Tractaments.ImportacioDades_B.h"
#include "Z72.Util.Exception.h"

tKDNumeracioTercer NumeracioProveidors()
{
    tKDNumeracioTercer n;
    n.Taula = QStringLiteral("KDPRO");
    n.Columna = QStringLiteral("P_NUMERO");
    n.TaulaNotes = QStringLiteral("KDPRO_LLIURES");
    n.Darrer = NumeroMaximProveidor;
    n.TornaAlPrincipi = true;
    return n;
}

int ProximNumeroProveidor(dal::Connection& parConnexio, int parDesDe)
{
    return ProximNumeroTercer(parConnexio, NumeracioProveidors(), parDesDe);
}

QVariant RevisarNifRepetitProveidor(dal::Connection& parConnexio, const QString& parIDActual, const QString& parNif)
{
    return NifRepetitTercer(parConnexio, QStringLiteral("KDPRO"), QStringLiteral("P_NUMERO"), QStringLiteral("P_NIF"), parIDActual,
                            parNif);
}

bool HiHaPreusEspecialsProveidor(tZ72DadesDeThread& parThread, int parProveidor)
{
    if (!PreusEspecialsActius(&parThread))
        return false;
    return HiHaFila(parThread.ConnexioEmpresa(), QStringLiteral("SELECT Q_ID FROM KDAPE WHERE (Q_NUM_PRO=:pPROVEIDOR)"),
                    {{QStringLiteral("pPROVEIDOR"), parProveidor}});
}

QVariantMap UltimaCompra(dal::Connection& parConnexio, int parProveidor)
{
    // Purchases are picked by F_CANAL, bound to "P". "Latest" goes by F_FECH_FAC, although the
    // date handed back is F_FECH_FCO. Ties on the same day go to the higher series and then the
    // higher number: with A/7 and B/2 dated alike, B/2 is returned.
    return DarrerDocumentTercer(parConnexio,
                                QStringLiteral("SELECT F_CANAL, F_SERIE, F_NUM_FCO, F_FECH_FCO FROM KDFAC "
                                               "WHERE (F_CANAL=:pCANAL) AND (F_NUM_PRO=:pPROVEIDOR) "
                                               "ORDER BY F_FECH_FAC DESC, F_SERIE DESC, F_NUM_FAC DESC {LIMIT(1)}"),
                                {{QStringLiteral("pCANAL"), QStringLiteral("P")}, {QStringLiteral("pPROVEIDOR"), parProveidor}});
}

QVariant CompresProveidor(dal::Connection& parConnexio, int parProveidor)
{
    // No year appears in the query: the caller chooses the fiscal year through the connection it
    // passes.
    return PrimerValor(parConnexio, QStringLiteral("SELECT P_COMP_ANU FROM KDPRO WHERE P_NUMERO=:n"),
                       {{QStringLiteral("n"), parProveidor}});
}

int MotiuNoEsborratProveidor(dal::Connection& parConnexio, int parNumero)
{
    // The order decides which reason the user sees when several apply. KDREC is asked twice
    // because series "*" marks advances, so a supplier with both receipts and advances gets 30602,
    // not 30603. A new entry also needs a case in TextMotiuNoEsborratProveidor, or it falls to the
    // general wording there.
    static const QList<tKDUsTercer> taules = {
        {"SELECT Q_NUM_PRO FROM KDAPE WHERE Q_NUM_PRO=:n", 30639},
        {"SELECT A_PROVEED FROM KDART WHERE A_PROVEED=:n", 30628},
        {"SELECT F_NUM_PRO FROM KDFAC WHERE F_NUM_PRO=:n", 30601},
        {"SELECT L_NUM_PRO FROM KDLIN WHERE L_NUM_PRO=:n", 30600},
        {"SELECT E_NUM_PRO FROM KDLNV WHERE E_NUM_PRO=:n", 30627},
        {"SELECT O_NUM_PRO FROM KDPRM WHERE O_NUM_PRO=:n", 30629},
        {"SELECT R_NUM_PRO FROM KDREC WHERE R_NUM_PRO=:n AND R_SERIE <> '*'", 30602},
        {"SELECT R_NUM_PRO FROM KDREC WHERE R_NUM_PRO=:n AND R_SERIE = '*'", 30603},
        {"SELECT X_NUM_PRO FROM KDCRM WHERE X_NUM_PRO=:n", 30599},
    };
    return MotiuNoEsborratTercer(parConnexio, taules, parNumero);
}

QString TextMotiuNoEsborratProveidor(int parText)
{
    const char* motiu = nullptr;
    // Call this with a reason that was found: 0, which means nothing blocks the deletion, would
    // also take the default branch.
    switch (parText) {
    case 30639: motiu = "tiene precios especiales"; break;
    case 30628: motiu = "es el proveedor habitual de artículos"; break;
    case 30601: motiu = "tiene documentos de compra"; break;
    case 30600: motiu = "tiene líneas de documentos"; break;
    case 30627: motiu = "tiene líneas de envíos"; break;
    case 30629: motiu = "tiene promociones"; break;
    case 30602: motiu = "tiene recibos de facturas de compra"; break;
    case 30603: motiu = "tiene anticipos"; break;
    case 30599: motiu = "tiene contactos en la agenda"; break;
    default: motiu = "no se ha podido borrar"; break;
    }
    // The literals hold accented letters as UTF-8, so fromLatin1 would garble words such as
    // "artículos".
    return QStringLiteral("Este proveedor no se puede borrar: %1.").arg(QString::fromUtf8(motiu));
}

bool CopiaPreusEspecialsProveidor(tZ72DadesDeThread& parThread, int parOrigen, int parDesti, QString* parError)
{
    return CopiaPreusEspecials(parThread, QStringLiteral("Q_NUM_PRO"), parOrigen, parDesti, parError);
}

tZ72Opcions OpcionsImportacioProveidors()
{
    // The shared options come first, and the entries for the accounting program are added on top
    // of them.
    tZ72Opcions o = OpcionsImportacioTaula(
        TextTitolProveidors, TextIdiomaOReserva(TextTitolImportacioProveidors, QStringLiteral("Proveedores")).toLower(),
        ColorMarcsProveidors, QStringLiteral("KDPRO"));
    const auto posa = [&o](const char* nom, const QVariant& valor) { o.fPosaValorOpcio(QString::fromLatin1(nom), valor); };
    posa("ProgramasDisponibles", QStringLiteral("PADURE$DRAVIK"));
    posa("DRAVIK_NomTaula", QStringLiteral("JXSBC"));
    // Each pair reads supplier column, bar, source column. The sub-account S_NUMERO goes to
    // P_SUBCTA; P_NUMERO is not in the list, so the source gives no supplier number. The key pair
    // set next must also stay in this list.
    posa("DRAVIK_CorrespondenciaCampos",
         QStringLiteral("P_EMPRESA|S_CONCEPTO,P_PERSONA|S_PERSONA,P_NOM_FIS|S_NOM_FIS,P_IDIOMA|S_IDIOMA,P_DOMICIL|S_DOMICIL,"
                        "P_LOCALID|S_LOCALID,P_CODPAIS|S_CODPAIS,P_PAIS|S_PAIS,P_TELEFON|S_TELEFONO,P_TELEFAX|S_TELEFAX,"
                        "P_E_MAIL|S_E_MAIL,P_NIF|S_NIF,P_SUBCTA|S_NUMERO,P_COMENTAR|S_COMENTAR,P_CLAVE|S_CLAVE"));
    posa("DRAVIK_CorrespondenciaCampoClave", QStringLiteral("P_SUBCTA|S_NUMERO"));
    // The two ranges differ in width: 10,000 accounts from 40000000 but 100,000 from 41000000. So
    // 40010000 is left out while 41010000 is taken.
    posa("DRAVIK_Filtro", QStringLiteral("(((S_NUMERO>=40000000) AND (S_NUMERO<=40009999)) OR "
                                         "((S_NUMERO>=41000000) AND (S_NUMERO<=41099999)))"));
    return o;
}

const QList<tKDClasseIvaProveidor>& ClassesIvaProveidor()
{
    // Being static, the list outlives each call, which is what lets ClasseIvaProveidor hand out
    // pointers into it.
    static const QList<tKDClasseIvaProveidor> classes{
        {u'E', 32176, "Exento"},
        {u'I', 32177, "Importación"},
        {u'C', 32178, "Comunitario"},
        {u'O', 32179, "Operación interior"},
        {u'N', 32180, "IVA no deducible"},
        {u'R', 32181, "Recargo de equivalencia"},
        {u'A', 32182, "Agrícola"},
        {u'V', 32183, "Inversión del sujeto pasivo"},
        {u'J', 32184, "Bienes de inversión"},
    };
    return classes;
}

const tKDClasseIvaProveidor* ClasseIvaProveidor(const QString& parLletra)
{
    // The length test also protects at(0) from an empty text. "EX" gives nullptr, and so does a
    // lower-case "e", because the comparison below is exact.
    if (parLletra.size() != 1)
        return nullptr;
    // The loop variable must remain a reference: with a copy, the address returned would die with
    // the loop.
    for (const tKDClasseIvaProveidor& c : ClassesIvaProveidor())
        if (c.Lletra == parLletra.at(0))
            return &c;
    return nullptr;
}
