// The copy of a table's rows into the next year, column by column, with the columns that change on
// the way.
#include "KD.Tractaments.KDCNCI.Proces.h"

#include "KD.Tractaments.KDCNCI.Proces.Intern.h"

using namespace KDCNCIIntern;

// Builds one SELECT on the company's connection and one INSERT on parDesti from the same column
// list, then passes each row through TraspassaCamp. noms and posicions are parallel: element k is
// the k-th selected column and its place in the table definition. If definition 0 is left out,
// noms[0] is column 1 and posicions[0] is 1.
void tKDCNCIProces::CopiaDadesTaula(const tZ72DefTaula& parTaula, const QString& parCondicio, dal::Connection& parDesti,
                                    bool parConfirmaPerLot)
{
    const QString& nom = parTaula.Nom;
    const tZ72DefinicioCamps& camps = parTaula.DefCamps;
    QStringList noms;
    QList<int> posicions;
    for (int i = 0; i < camps.Count(); ++i) {
        const tZ72DefinicioCamp* c = camps.Items(i);
        // Generated keys are left out of both the SELECT and the INSERT, so the old values do not
        // travel.
        if (!c || c->Constraints == tcPrimaryKeyGenerator)
            continue;
        noms << c->NomCamp;
        posicions << i;
    }
    const QString llista = noms.join(u',');
    QString sql;
    if (nom == T("KDLIN"))
        sql = QStringLiteral("SELECT ") + llista
              + QStringLiteral(",T_ESTADO, T_AF_NUM FROM KDLIN LEFT JOIN KDOTR ON (T_NUMERO=L_NUM_DOC) AND (L_CANAL='C5') ");
    else if (nom == T("KDSMA"))
        sql = QStringLiteral("SELECT ") + llista
              + QStringLiteral(" FROM KDSMA JOIN KDART ON (A_CODIGO=Y_CODIGO) AND (A_UBICACIO<>'00000') AND "
                               "(A_UBICACIO<>'00 00') ");
    else
        sql = QStringLiteral("SELECT ") + llista + QStringLiteral(" FROM ") + nom + u' ';
    // The condition is added as it comes, without the word WHERE, and has to fit the joined tables
    // too.
    if (!parCondicio.isEmpty())
        sql += QStringLiteral(" WHERE ") + parCondicio;

    QStringList parametres;
    for (int i = 0; i < noms.size(); ++i)
        parametres << QStringLiteral(":V") + QString::number(i);
    // parConfirmaPerLot chooses the batch size and is also handed to the batch.
    Lot lot(parDesti,
            QStringLiteral("INSERT INTO ") + nom + QStringLiteral(" (") + llista + QStringLiteral(") VALUES (")
                + parametres.join(u',') + u')',
            int(noms.size()), parConfirmaPerLot ? kFilesLotPrimer : kFilesLotSegon, parConfirmaPerLot);
    Font font(fContext.ConnexioEmpresa(), sql);

    if (nom == T("KDREC") || nom == T("KDREV")) {
        // Both receipt tables are counted, whichever of them is being copied, and the flag is set
        // before CopiaRebuts starts. A failed count stops the process through Falla.
        dal::Query q(fContext.ConnexioEmpresa(),
                     QStringLiteral("SELECT COUNT(A) FROM (SELECT 1 AS A FROM KDREC WHERE R_STATUS=0 UNION ALL SELECT 1 "
                                    "AS A FROM KDREV WHERE R_STATUS=0) AS RECIBOS"));
        if (!q.Open() || q.Eof())
            Falla(q.SQL(), q.LastError());
        fHiHaRebutsNoComptabilitzats = q.Value(0).toLongLong() > 0;
        q.Close();
        CopiaRebuts(parTaula, font, lot);
        // Writes the rows still waiting in the batch; without it the last ones would be lost.
        lot.Executa();
        return;
    }
    const bool memos = nom == T("KDANX") || nom == T("KDCRM");
    for (; !font.Eof; font.Next()) {
        // Before the filter, so that rows left out also count as progress.
        AvancaProgres();
        if (RegistreTaulaNoEsTraspassableDirecte(nom, font.Actual))
            continue;
        QVariantList valors;
        valors.reserve(noms.size());
        qint64 memo = 0;
        for (int k = 0; k < posicions.size(); ++k) {
            const tZ72DefinicioCamp& c = *camps.Items(posicions[k]);
            valors << TraspassaCamp(nom, font.Actual, k, c, posicions[k] >= camps.NumCampsNoExtra);
            // Memo texts are counted at four bytes a character, so 1000 characters add 4000. The
            // batch gets this size along with the row, for the two tables named above.
            if (memos && c.Tipus == tMemorandum)
                memo += 4 * qint64(valors.last().toString().size());
        }
        lot.Afegeix(std::move(valors), memo);
    }
    lot.Executa();
}

// True means that the general copy skips the row. Only KDLIN has such rows, and the channel
// decides which.
bool tKDCNCIProces::RegistreTaulaNoEsTraspassableDirecte(const QString& parTaula, const Fila& parFila) const
{
    if (parTaula != T("KDLIN"))
        return false;
    const QString canal = parFila.S(QStringLiteral("L_CANAL"));
    // Lines dated before the chosen day stay behind; those of that same day are copied.
    if (canal == T("C0"))
        return DataDe(parFila.V(QStringLiteral("L_FECH_DOC"))) < fRespostes.PressupostosDesDe;
    if (canal == T("P3") || canal == T("C3") || canal == T("MA"))
        return true;
    if (canal == T("C4"))
        return Enter(parFila.V(QStringLiteral("L_TIPO_IVA"))) == 1;
    if (canal == T("C5"))
        return Enter(parFila.V(QStringLiteral("T_AF_NUM"))) > 0 || parFila.S(QStringLiteral("T_ESTADO")) == T("R");
    if (canal == T("OC") || canal == T("OS"))
        return Enter(parFila.V(QStringLiteral("L_TIPO_IVA"))) == 9;
    return false;
}

QVariantList tKDCNCIProces::FilaCopiada(const CopiaFiles& parCopia, const Fila& parFila)
{
    // The source row in the order of the copied columns, then each column as the next year takes it.
    QVariantList font;
    // TraspassaCamp reads the value by position, so the row is rebuilt with value i belonging to
    // Camps[i]. Camps, Index and Posicions must therefore share one order. The rebuilt row points
    // to parCopia.Index and does not outlive this call.
    font.reserve(parCopia.Camps.size());
    for (const QString& c : parCopia.Camps)
        font << parFila.V(c.toUpper());
    const Fila ordenada{&parCopia.Index, font};
    const tZ72DefTaula& t = *parCopia.Taula;
    QVariantList fila;
    fila.reserve(parCopia.Posicions.size());
    for (int i = 0; i < parCopia.Posicions.size(); ++i)
        fila << TraspassaCamp(parCopia.NomTaula, ordenada, i, *t.DefCamps.Items(parCopia.Posicions[i]),
                              parCopia.Posicions[i] >= t.DefCamps.NumCampsNoExtra);
    return fila;
}

// Three steps: an empty value is settled first and never reaches the special rules, then
// TraspassaCampEspecial may replace the value, and otherwise the source value goes unchanged.
QVariant tKDCNCIProces::TraspassaCamp(const QString& parTaula, const Fila& parFila, int parPosCamp,
                                      const tZ72DefinicioCamp& parCamp, bool parEsExtra)
{
    const QVariant font = parFila.Valors.value(parPosCamp);
    if (EsBuit(font)) {
        // A standard field stays empty; an extra field takes its default unless it may be empty.
        if (!parEsExtra || parCamp.Constraints == tcAdmetNull || EsBuit(parCamp.ValorPerDefecte))
            return QVariant();
        switch (parCamp.Tipus) {
        case tMoneda: return QVariant::fromValue(M(parCamp.ValorPerDefecte));
        case tNumeric:
        case tNumericPositiu:
        case tSubcompte:
            // With decimals the default becomes an exact amount, without them a whole number, so
            // that the inserted value suits the column.
            return parCamp.Decimals > 0 ? QVariant::fromValue(M(parCamp.ValorPerDefecte))
                                        : QVariant(Enter(parCamp.ValorPerDefecte));
        case tData: return DataDe(parCamp.ValorPerDefecte);
        default: return QVariant();
        }
    }
    // The rules work on a copy. When none takes the field, the untouched source is returned.
    QVariant valor = font;
    if (TraspassaCampEspecial(parTaula, parFila, parCamp.NomCamp, parCamp, valor))
        return valor;
    // Memo texts go as they are stored: no code-page conversion on the way.
    return font;
}

// True means that v holds the value for the next year; false means that the column is copied as it
// is. The rules may read other columns of f, which still holds the old year's values, so the order
// of the columns does not matter.
bool tKDCNCIProces::TraspassaCampEspecial(const QString& parTaula, const Fila& f, const QString& parCamp,
                                          const tZ72DefinicioCamp& parDef, QVariant& v)
{
    const bool stock = fRespostes.Existencies;
    const bool segon = fModeSegon;
    const QString& t = parTaula;
    const QString& c = parCamp;
    // Returns true so that a rule can set the zero and finish in one statement.
    const auto zero = [&] {
        v = Zero(parDef);
        return true;
    };
    if (t == T("KDPAR")) {
        // Last year's closing stock becomes the opening one: with Z_EXISTEN at 12, Z_EX_INICI
        // takes 12 if stock is carried over and zero if not. In the second case Z_EXISTEN is
        // zeroed as well, so both agree.
        if (c == T("Z_EX_INICI")) {
            v = stock ? f.V(QStringLiteral("Z_EXISTEN")) : Zero(parDef);
            return true;
        }
        if (c == T("Z_EXISTEN") && !stock)
            return zero();
        return false;
    }
    if (t == T("KDSMA")) {
        if (c == T("Y_EX_INICI")) {
            v = stock ? f.V(QStringLiteral("Y_EXISTEN")) : Zero(parDef);
            return true;
        }
        if (c == T("Y_ENT_ANU") || c == T("Y_SAL_ANU"))
            return zero();
        if (c == T("Y_EXISTEN") && !stock)
            return zero();
        return false;
    }
    if (t == T("KDPRO")) {
        if (c == T("P_COMP_ANU"))
            return zero();
        // The pending balance is zeroed only in the second mode; in the first it is copied.
        if (c == T("P_SALD_PEN") && segon)
            return zero();
        return false;  // discounts travel as exact amounts already
    }
    if (t == T("KDPCL") || t == T("KDCLI")) {
        if (c == T("C_FINI_VAC") || c == T("C_FFIN_VAC")) {
            v = DotzeMesosDespres(v);
            return true;
        }
        if (c == T("C_FAC_ANUA") || c == T("C_BENEFI"))
            return zero();
        if ((c == T("C_RIESGO") || c == T("C_IMPAGADO")) && segon)
            return zero();
        return false;
    }
    if (t == T("KDART")) {
        const QString ubicacio = f.S(QStringLiteral("A_UBICACIO"));
        // These two locations mark articles that take no stock along, whatever the answer: with
        // A_EXISTEN at 40 and location 00000, both the opening and the current stock become zero.
        const bool control = ubicacio != T("00000") && ubicacio != T("00 00");
        if (c == T("A_EX_INICI")) {
            v = stock && control ? f.V(QStringLiteral("A_EXISTEN")) : Zero(parDef);
            return true;
        }
        if (c == T("A_CAJ_INI")) {
            v = stock && control ? QVariant(Enter(f.V(QStringLiteral("A_CAJ_EXI")))) : Zero(parDef);
            return true;
        }
        if ((c == T("A_EXISTEN") || c == T("A_CAJ_EXI")) && (!stock || !control))
            return zero();
        if (c == T("A_CAJ_ENT") || c == T("A_CAJ_SAL") || c == T("A_ENT_ANU") || c == T("A_SAL_ANU")
            || c == T("A_SAL_REG"))
            return zero();
        if (c == T("A_P_C_P_I")) {
            v = f.V(QStringLiteral("A_P_C_PROM"));
            return true;
        }
        // The length of 9 admits the prefix plus two characters, as in A_ENT_M01; longer or
        // shorter names with the same start are copied.
        if ((c.startsWith(T("A_ENT_M")) || c.startsWith(T("A_SAL_M"))) && c.size() == 9)
            return zero();
        return false;
    }
    if (t == T("KDOTR")) {
        if (c == T("T_FECH_DOC")) {
            // The old date is not kept: closing 2024 gives 1 January 2025 for each order.
            v = QDate(fExercici + 1, 1, 1);
            return true;
        }
        return false;
    }
    if (t == T("KDLIN")) {
        const QString canal = f.S(QStringLiteral("L_CANAL"));
        if (c == T("L_FECH_DOC") && canal == T("C@")) {
            v = DotzeMesosDespres(v);
            return true;
        }
        if (c == T("L_ST_STOCK")) {
            const int any = AnyDe(f.V(QStringLiteral("L_FECH_DOC")));
            const qint64 tipus = Enter(f.V(QStringLiteral("L_TIPO_IVA")));
            // A C4 line whose type is not 1 and whose document number is not negative. Closing
            // 2024, such a line gets 0 if dated 2024 or earlier and 1 if dated 2025.
            const bool consumObert = canal == T("C4") && tipus != 1 && Enter(f.V(QStringLiteral("L_NUM_DOC"))) >= 0;
            if ((consumObert && any <= fExercici) || (canal == T("C5") && any <= fExercici)
                || (canal == T("OS") && Money::fromInteger(tipus) >= M(f.V(QStringLiteral("L_DTO_GEN"))))) {
                v = 0;
                return true;
            }
            if (consumObert && any > fExercici) {
                v = 1;
                return true;
            }
            return false;
        }
        if (c == T("L_LINEA") && segon) {
            // Takes the number Linia holds at this moment; it is not advanced here.
            v = Linia;
            return true;
        }
        return false;
    }
    if (t == T("KDREC") || t == T("KDREV")) {
        if (c == T("R_STATUS")) {
            // Series * gets 0 in both modes, before the other tests.
            if (f.S(QStringLiteral("R_SERIE")) == T("*")) {
                v = 0;
                return true;
            }
            if (segon)
                return false;
            const QDate abo = DataDe(f.V(QStringLiteral("R_FECH_ABO")));
            // Closing 2024, an invoice of 2024 due in 2025 gets 1 when I_CNT_FECH is D. KDREV also
            // needs a valid R_FECH_ABO within 2024 that is not kData1. Otherwise the status is
            // copied.
            if (AnyDe(f.V(QStringLiteral("R_FECH_FAC"))) == fExercici
                && AnyDe(f.V(QStringLiteral("R_VEN_REC"))) == fExercici + 1
                && (t == T("KDREC") || (abo.isValid() && abo.year() == fExercici && abo != kData1))
                && fContext.ValorINI(QStringLiteral("I_CNT_FECH")).toString() == T("D")) {
                v = 1;
                return true;
            }
            return false;
        }
        if (c == T("R_NUM_FAC")) {
            if (AnyDe(f.V(QStringLiteral("R_FECH_FAC"))) == fExercici) {
                // Invoices of the closing year become negative, 1234 to -1234. The absolute value
                // keeps a number that is already negative from turning positive.
                v = -std::abs(Enter(v));
                return true;
            }
            return false;
        }
        return false;
    }
    // Renumbers within each block of a million: 3000457 belongs to block 3, and if that counter
    // stood at 11 the new number is 3000012. Each call uses up a number, so the field must be
    // converted once per row, and the result follows the order of the rows.
    if (t == T("KDCRM") && c == T("X_NUMERO")) {
        const qint64 n = Enter(v);
        qint64 b = n / 1000000;
        // Keeps the index within the counters; numbers outside blocks 0 to 99 join block 0, as
        // 100000000 does with its quotient of 100.
        if (b < 0 || b > 99)
            b = 0;
        ContadorsSucursalsCRM[size_t(b)] += 1;
        v = qint64(ContadorsSucursalsCRM[size_t(b)]) + b * 1000000;
        return true;
    }
    if (t == T("KDANX") && c == T("X_FECHA")) {
        v = DotzeMesosDespres(v);
        return true;
    }
    return false;
}
