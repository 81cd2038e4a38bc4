// The import of lines into a document: the company table of the lines imported and not saved yet,
// and the values given back to their origin.
#include "KD.Operacions.Vendes.Importacio.h"

#include "KD.Operacions.Vendes.Importacio.Intern.h"

namespace kdvecl {

using namespace ImportacioIntern;

namespace {

// How many rows of the table of imported lines hold a value of a lines' user field: lines
// imported into a document not saved yet, whose values are given back to their origin. A change
// of that field's type or name waits until they are gone; -1 when they cannot be counted.
qint64 FilesAmbValorImportades(dal::Connection& c, const QString& parTaula, const QString& parCamp)
{
    // User fields of other tables have no copy here, so they get 0 without a query.
    if (parTaula.compare(L("KDLIN"), Qt::CaseInsensitive) != 0)
        return 0;
    bool hiEs = false;
    // ColumnesServidor gives names in upper case and the comparison is exact, so parCamp has to
    // come in upper case to be found.
    for (const dal::FieldInfo& f : ColumnesServidor(c, kNomTaula, nullptr))
        hiEs = hiEs || f.name == parCamp;
    const QString nom = CitaIdentificador(MotorDe(c), parCamp);
    if (!hiEs || nom.isEmpty())
        return 0;
    // The count covers all users and windows, not one import. A zero or an empty text in the
    // column counts as a value; just NULL does not.
    dal::Query q(c, L("SELECT COUNT(*) FROM ") + kNomTaula + L(" WHERE ") + nom + L(" IS NOT NULL"));
    if (!q.Open() || q.Eof())
        return -1;
    return q.Value(0).toLongLong();
}

// Registers the counter during static initialisation, so no code has to call it. The comma
// operator discards the call's result and leaves true, which exists to give the constant a value.
[[maybe_unused]] const bool kCopiaRegistrada =
    (RegistraCopiaCampsUsuari({QStringLiteral("líneas importadas sin guardar"), FilesAmbValorImportades}), true);

}  // namespace

// --- The company table of imported lines --------------------------------------------------------

tKDTaulaImportades::tKDTaulaImportades(tZ72DadesDeThread& parContext, QString parUsuari, QString parFinestra)
    : fContext(parContext), fUsuari(std::move(parUsuari)), fFinestra(std::move(parFinestra))
{
}

// Builds host:process:counter, such as "PC1:4120:1". RetornaOrfes takes the same text apart to
// learn whether the process still lives, so both must change together. Cutting the host to 30
// characters leaves room for the numbers in IM_FINESTRA, which holds 60.
QString tKDTaulaImportades::NouIdFinestra()
{
    // Atomic, so windows opened from different threads never share a number within the process.
    static QAtomicInt comptador;
    return QSysInfo::machineHostName().left(30) + u':' + QString::number(QCoreApplication::applicationPid()) + u':' +
           QString::number(comptador.fetchAndAddRelaxed(1) + 1);
}

// Creates KDLIM when the company database lacks it, then brings its user columns up to date on
// both paths. The list returned holds one "field: reason" text for each column that could not be
// updated; failing to create the table throws instead.
QStringList tKDTaulaImportades::AsseguraTaula(tZ72DadesDeThread& parContext)
{
    dal::Connection& c = parContext.ConnexioEmpresa();
    bool existeix = false;
    {
        tKDOperacioBD op(&c);
        // Each engine keeps its own catalogue. On MySQL the search is limited to the current
        // database, since another database on the server may have a table of the same name. On
        // Firebird the name must be in upper case, as unquoted names are stored.
        const QString sql = op.Motor() == dal::Engine::MySQL
                                ? L("SELECT COUNT(*) FROM information_schema.TABLES WHERE (TABLE_SCHEMA=DATABASE()) AND "
                                    "(TABLE_NAME=:t)")
                                : L("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME=:t");
        existeix = op.PrimeraFila(sql, {{L("t"), kNomTaula}}).value(0).toInt() > 0;
    }
    if (existeix)
        return AsseguraCampsUsuari(parContext);
    tZ72DefTaula d;
    d.Nom = kNomTaula;
    d.TipusBaseDades = tZ72BD_Empresa;
    // These three columns say who recorded a line, from which window, and whether the import
    // deleted it (S) or just changed it (N). The widths 40, 60 and 1 match the CASTs in Registra,
    // so a change here has to be made there too.
    d.DefCamps.Add(L("IM_USUARIO"), tCaracter, tcNormal, 40, 0, d_No);
    d.DefCamps.Add(L("IM_FINESTRA"), tCaracter, tcNormal, 60, 0, d_No);
    d.DefCamps.Add(L("IM_BORRADO"), tCaracter, tcNormal, 1, 0, d_No);
    // The standard KDLIN fields are repeated with the same type and size, but they admit NULL and
    // have no default, so a copied line keeps its NULLs.
    for (const tZ72DefinicioCamp* camp : CampsKDLIN(parContext)) {
        tZ72DefinicioCamp* n = d.DefCamps.Add(camp->NomCamp, camp->Tipus, tcAdmetNull, camp->Longitud, camp->Decimals, d_No,
                                              VariantNull());
        Q_UNUSED(n);
    }
    if (!parContext.CreaTaula(c, d, te_edEstructura))
        throw Exception(L("No se ha podido crear la tabla de líneas importadas"));
    // Needed before the next call: AsseguraCampsUsuari returns without doing anything while a
    // transaction is open, and the new table would be left without user columns.
    if (c.InTransaction())
        c.Commit();
    return AsseguraCampsUsuari(parContext);
}

// Gives KDLIM a column of the same server type for each user field of KDLIN. An empty result can
// also mean that the work was skipped, because of an open transaction or an unreadable table;
// CampsUsuariGuardats then leaves out the fields that do not match.
QStringList tKDTaulaImportades::AsseguraCampsUsuari(tZ72DadesDeThread& parContext)
{
    QStringList fallits;
    dal::Connection& c = parContext.ConnexioEmpresa();
    // A change of a table would end (MySQL) or mix with (Firebird) an open transaction.
    if (!c.Connected() || c.InTransaction())
        return fallits;
    QHash<QString, QString> tipus;
    for (const dal::FieldInfo& f : ColumnesServidor(c, kNomTaula, nullptr))
        tipus.insert(f.name, f.sqlType);
    if (tipus.isEmpty())
        return fallits;
    QList<dal::FieldInfo> canvis;
    // Both new fields and fields of another type are collected. A column whose field has gone from
    // KDLIN is not looked at, so it stays in KDLIM with its values.
    for (const dal::FieldInfo& f : CampsUsuariKDLIN(parContext, nullptr))
        if (!tipus.contains(f.name) || tipus.value(f.name) != f.sqlType)
            canvis.append(f);
    if (canvis.isEmpty())
        return fallits;
    // Built after the early returns, so the session's wait is touched just when there is something
    // to alter. Its destructor restores the former wait however the method ends.
    EsperaMetadadesLimitada espera(c);
    const QString alter = L("ALTER TABLE ") + kNomTaula + u' ';
    for (const dal::FieldInfo& f : canvis) {
        const QString nom = CitaIdentificador(MotorDe(c), f.name);
        // Values of lines not saved yet are never dropped with their column (the field's change
        // is refused while they are there; a column changed before that waits for them).
        if (tipus.contains(f.name) && FilesAmbValorImportades(c, L("KDLIN"), f.name) != 0) {
            // The test above is for different from 0, so the -1 of a failed count also keeps the
            // column. The field is reported and the others go on.
            fallits << f.name + L(": ") + QStringLiteral("tiene valores en líneas importadas sin guardar");
            continue;
        }
        // Nullable and without a default: a line recorded before the column came has no value
        // in it, and its give-back leaves the line's own default.
        bool ok = !tipus.contains(f.name) || c.ExecSQL(alter + L("DROP ") + nom);
        // Runs for a new column, or after the old one was dropped. If the drop fails, ok is
        // already false and the ADD is not tried.
        ok = ok && c.ExecSQL(alter + L("ADD ") + nom + u' ' + f.sqlType);
        if (!ok)
            fallits << f.name + L(": ") + c.LastError().message;
    }
    if (c.InTransaction())
        c.Commit();
    return fallits;
}

// Copies the given lines from KDLIN to KDLIM as they stand now, so it must run before the import
// lowers or deletes them. The first copy wins: a line of 10 lowered to 6 and later deleted keeps
// 10 in KDLIM, and just its mark goes from N to S. It works in the caller's transaction and
// neither commits nor rolls back.
void tKDTaulaImportades::Registra(dal::Transaction& parT, const QList<LiniaOrigen>& parLinies)
{
    if (parLinies.isEmpty())
        return;
    using Clau = std::tuple<QString, QString, qint64, qint64>;
    // Channel, series, document and line identify a line. The values read from the table are
    // trimmed, so those in parLinies must carry no trailing spaces or a recorded line would not be
    // recognised.
    auto clau = [](const LiniaOrigen& l) { return Clau(l.Canal, l.Serie, l.NumDoc, l.Linia); };
    // What this window recorded before, read once instead of looked for line by line.
    std::map<Clau, bool> fetes;
    {
        // Read through parT, so it also sees lines recorded earlier in the same transaction and
        // not committed yet.
        tKDOperacioBD op(nullptr, &parT);
        for (const QVariantMap& f :
             op.Files(L("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, IM_BORRADO FROM KDLIM WHERE (IM_USUARIO=:pUsu) AND "
                        "(IM_FINESTRA=:pFin)"),
                      {{L("pUsu"), fUsuari}, {L("pFin"), fFinestra}}))
            fetes[Clau(f.value(L("L_CANAL")).toString().trimmed(), f.value(L("L_SERIE")).toString().trimmed(),
                       f.value(L("L_NUM_DOC")).toLongLong(), f.value(L("L_LINEA")).toLongLong())] =
                f.value(L("IM_BORRADO")).toString().trimmed() == u"S";
    }
    // The standard fields, and the user fields the table has a column for.
    const QStringList camps = NomsCampsKDLIN(fContext) + CampsUsuariGuardats(fContext, &parT);
    // origen and camps must keep the same order, because INSERT ... SELECT pairs the columns by
    // position. The KDLIN prefix makes plain which table each value comes from.
    QStringList origen;
    for (const QString& c : camps)
        origen << L("KDLIN.") + c;
    const QString clauKDLIN = L("(L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE) AND (L_NUM_DOC=:pL_NUM_DOC) AND (L_LINEA=:pL_LINEA)");
    dal::Connection& c = fContext.ConnexioEmpresa();
    // Each query is prepared the first time it is needed and then reused: user and window are set
    // once, and each line changes just the key and, in the insert, the deleted mark.
    std::optional<dal::Query> insereix, marca;
    auto posaClau = [](dal::Query& q, const LiniaOrigen& l) {
        q.SetParam(L("pL_CANAL"), l.Canal);
        q.SetParam(L("pL_SERIE"), l.Serie);
        q.SetParam(L("pL_NUM_DOC"), l.NumDoc);
        q.SetParam(L("pL_LINEA"), l.Linia);
    };
    auto executa = [](dal::Query& q) {
        if (!q.Exec())
            throw dal::DbError(q.LastError());
    };
    for (const LiniaOrigen& l : parLinies) {
        auto it = fetes.find(clau(l));
        if (it == fetes.end()) {
            if (!insereix) {
                // The CASTs give the three parameters a type. In a select list they are not
                // compared with any column, and Firebird cannot work out their type by itself.
                insereix.emplace(c,
                                 L("INSERT INTO KDLIM (IM_USUARIO,IM_FINESTRA,IM_BORRADO,") + camps.join(u',') +
                                     L(") SELECT CAST(:pUsu AS VARCHAR(40)),CAST(:pFin AS VARCHAR(60)),CAST(:pBorrado AS "
                                       "CHAR(1)),") +
                                     origen.join(u',') + L(" FROM KDLIN WHERE ") + clauKDLIN,
                                 &parT);
                insereix->SetParam(L("pUsu"), fUsuari);
                insereix->SetParam(L("pFin"), fFinestra);
            }
            insereix->SetParam(L("pBorrado"), l.Esborrada ? L("S") : L("N"));
            posaClau(*insereix, l);
            executa(*insereix);
            // Remembered at once, so the same line twice in parLinies is inserted once.
            fetes[clau(l)] = l.Esborrada;
        } else if (l.Esborrada && !it->second) {
            // Reached just when a line recorded as N is now deleted. A line already marked S, or
            // lowered again, needs no write.
            if (!marca) {
                marca.emplace(c,
                              L("UPDATE KDLIM SET IM_BORRADO='S' WHERE (IM_USUARIO=:pUsu) AND (IM_FINESTRA=:pFin) AND ") +
                                  clauKDLIN,
                              &parT);
                marca->SetParam(L("pUsu"), fUsuari);
                marca->SetParam(L("pFin"), fFinestra);
            }
            posaClau(*marca, l);
            executa(*marca);
            it->second = true;
        }
    }
}

// Forgets what this window recorded without giving anything back. It runs in the caller's
// transaction, so a rollback there brings the rows back.
void tKDTaulaImportades::Buida(dal::Transaction& parT)
{
    tKDOperacioBD op(nullptr, &parT);
    op.Executa(L("DELETE FROM KDLIM WHERE (IM_USUARIO=:pUsu) AND (IM_FINESTRA=:pFin)"),
               {{L("pUsu"), fUsuari}, {L("pFin"), fFinestra}});
}

// Counts the window's recorded lines, deleted and lowered alike.
int tKDTaulaImportades::Nombre()
{
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    return op.PrimeraFila(L("SELECT COUNT(*) FROM KDLIM WHERE (IM_USUARIO=:pUsu) AND (IM_FINESTRA=:pFin)"),
                          {{L("pUsu"), fUsuari}, {L("pFin"), fFinestra}})
        .value(0)
        .toInt();
}

// Lists each origin document once, however many of its lines were recorded, in order of channel,
// series and number.
QList<tKDTaulaImportades::Document> tKDTaulaImportades::Documents()
{
    tKDOperacioBD op(&fContext.ConnexioEmpresa());
    QList<Document> r;
    for (const QVariantMap& f :
         op.Files(L("SELECT DISTINCT L_CANAL, L_SERIE, L_NUM_DOC FROM KDLIM WHERE (IM_USUARIO=:pUsu) AND (IM_FINESTRA=:pFin) "
                    "ORDER BY L_CANAL, L_SERIE, L_NUM_DOC"),
                  {{L("pUsu"), fUsuari}, {L("pFin"), fFinestra}}))
        r.append({f.value(L("L_CANAL")).toString().trimmed(), f.value(L("L_SERIE")).toString().trimmed(),
                  f.value(L("L_NUM_DOC")).toLongLong()});
    return r;
}

// Undoes the import in the origin documents: puts deleted lines back, restores the lowered ones,
// regenerates the tax lines if asked, then empties the window's rows. It is all one transaction,
// so on failure KDLIN is unchanged, the rows stay in KDLIM for another try, and parError holds the
// reason.
bool tKDTaulaImportades::Retorna(bool parRegeneraTaxes, bool parPagaImpost, QString& parError)
{
    parError.clear();
    const QStringList camps = NomsCampsKDLIN(fContext);
    QList<Document> docs;
    try {
        docs = Documents();
    } catch (const Exception& e) {
        parError = e.message();
        return false;
    }
    // Nothing recorded counts as success, and no transaction is opened.
    if (docs.isEmpty())
        return true;
    dal::TransactionOptions opcions;
    opcions.wait = true;
    opcions.lockTimeout = 10;
    dal::Transaction t(fContext.ConnexioEmpresa(), opcions);
    const QVariantMap p{{L("pUsu"), fUsuari}, {L("pFin"), fFinestra}};
    try {
        if (!t.Start())
            throw Exception(t.LastError().message);
        tKDOperacioBD op(nullptr, &t);
        if (OnPas)
            OnPas(L("INSERT"));
        // Just the lines marked S have gone from KDLIN; inserting those marked N would duplicate
        // lines that are still there. User fields are not named, so they take the defaults of
        // their columns.
        op.Executa(L("INSERT INTO KDLIN (") + camps.join(u',') + L(") SELECT ") + camps.join(u',') +
                       L(" FROM KDLIM WHERE (IM_USUARIO=:pUsu) AND (IM_FINESTRA=:pFin) AND (IM_BORRADO='S')"),
                   p);
        // Their user-field values, document by document; a field recorded without a value (its
        // column came later) keeps the default the line just took.
        const QStringList usuari = CampsUsuariGuardats(fContext, &t);
        if (!usuari.isEmpty()) {
            // This fragment ties a recorded line to its KDLIN line by the whole key. It serves
            // twice: to fetch each value and, inside EXISTS, to choose the lines to update.
            const QString m = L("FROM KDLIM M WHERE (M.IM_USUARIO=:pUsu) AND (M.IM_FINESTRA=:pFin) AND (M.IM_BORRADO='S') AND "
                                "(M.L_CANAL=KDLIN.L_CANAL) AND (M.L_SERIE=KDLIN.L_SERIE) AND "
                                "(M.L_NUM_DOC=KDLIN.L_NUM_DOC) AND (M.L_LINEA=KDLIN.L_LINEA)");
            QStringList sets;
            for (const QString& c : usuari)
                sets << c + L("=COALESCE((SELECT M.") + c + u' ' + m + L("),KDLIN.") + c + u')';
            // The document filter and EXISTS keep the update on lines this window gave back; other
            // lines of the same document are left alone.
            const QString sql = L("UPDATE KDLIN SET ") + sets.join(u',') +
                                L(" WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND (L_NUM_DOC=:pNum) AND "
                                  "EXISTS (SELECT M.IM_USUARIO ") + m + u')';
            for (const Document& d : docs) {
                if (OnPas)
                    OnPas(L("EXTRAS"));
                QVariantMap pd = p;
                pd.insert(L("pCanal"), d.Canal);
                pd.insert(L("pSerie"), d.Serie);
                pd.insert(L("pNum"), d.Numero);
                op.Executa(sql, pd);
            }
        }
        if (OnPas)
            OnPas(L("UPDATE"));
        // The lowered lines get back what they had before the import.
        const QString m = L("FROM KDLIM M WHERE (M.IM_USUARIO=:%1) AND (M.IM_FINESTRA=:%2) AND (M.IM_BORRADO='N') AND "
                            "(M.L_CANAL=KDLIN.L_CANAL) AND (M.L_SERIE=KDLIN.L_SERIE) AND (M.L_NUM_DOC=KDLIN.L_NUM_DOC) AND "
                            "(M.L_LINEA=KDLIN.L_LINEA)");
        QVariantMap pu;
        QStringList sets;
        int k = 0;
        // Each subquery needs its own parameter names, so %1 and %2 become u0 and f0 for the first
        // column, up to u3 and f3 for the fourth. Just these four columns are restored, and a
        // recorded NULL is written as NULL.
        for (const char* c : {"L_CANTIDAD", "L_IMP_COM", "L_IMP_BEN", "L_ADIC1"}) {
            const QString a = L("u") + QString::number(k), b = L("f") + QString::number(k);
            ++k;
            sets << L(c) + L("=(SELECT M.") + L(c) + u' ' + m.arg(a, b) + u')';
            pu.insert(a, fUsuari);
            pu.insert(b, fFinestra);
        }
        pu.insert(L("uw"), fUsuari);
        pu.insert(L("fw"), fFinestra);
        // Without the EXISTS the update would reach all of KDLIN, and each line with no record
        // would get NULL from the subqueries in the four columns.
        op.Executa(L("UPDATE KDLIN SET ") + sets.join(u',') + L(" WHERE EXISTS (SELECT M.IM_USUARIO ") + m.arg(L("uw"), L("fw")) +
                       u')',
                   pu);
        // Comes after both restores and uses the same transaction, so the tax lines are worked out
        // from the quantities just given back.
        if (parRegeneraTaxes)
            for (const Document& d : docs) {
                if (OnPas)
                    OnPas(L("TAXES"));
                tKDVECL_B::GeneraLiniesCERoIBEEoPuntVerdaFitxerSiCal(fContext, d.Canal, d.Serie, int(d.Numero),
                                                                    parPagaImpost, &t);
            }
        // Deleting in the same transaction as the restore means the lines are given back once:
        // either both take effect or neither does.
        op.Executa(L("DELETE FROM KDLIM WHERE (IM_USUARIO=:pUsu) AND (IM_FINESTRA=:pFin)"), p);
        if (!t.Commit())
            throw Exception(t.LastError().message);
    } catch (const std::exception& e) {
        // The transaction may not be active here, for instance when Start itself failed.
        if (t.Active())
            t.Rollback();
        const auto* ex = dynamic_cast<const Exception*>(&e);
        parError = ex ? ex->message() : QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// Gives back the lines of windows whose process on this workstation ended without doing it.
// Returns the documents concerned, each once. A window that fails does not stop the rest; parError
// keeps the message of the last failure.
QList<tKDTaulaImportades::Document> tKDTaulaImportades::RetornaOrfes(tZ72DadesDeThread& parContext,
                                                                     const QString& parUsuari, QString& parError)
{
    parError.clear();
    QList<Document> r;
    // The colon belongs to the prefix: without it, workstation PC1 would also take the windows of
    // PC10.
    const QString host = QSysInfo::machineHostName().left(30) + u':';
    QStringList finestres;
    {
        tKDOperacioBD op(&parContext.ConnexioEmpresa());
        for (const QVariantMap& f : op.Files(L("SELECT DISTINCT IM_FINESTRA FROM KDLIM WHERE (IM_USUARIO=:pUsu)"),
                                             {{L("pUsu"), parUsuari}}))
            finestres << f.value(L("IM_FINESTRA")).toString().trimmed();
    }
    for (const QString& fin : finestres) {
        // Whether a process is alive can be checked just on its own workstation, so windows of
        // other hosts are left to them.
        if (!fin.startsWith(host))
            continue;
        // From "PC1:4120:2" this takes 4120. Text that is not a number gives 0, which the next
        // test rejects before kill, where 0 or a negative number would mean a group of processes.
        // Signal 0 sends nothing and just asks whether the process exists.
        const qint64 pid = fin.mid(host.size()).section(u':', 0, 0).toLongLong();
        // A window of a process still running on this workstation keeps its lines.
        if (pid <= 0 || pid == QCoreApplication::applicationPid() || ::kill(pid_t(pid), 0) == 0)
            continue;
        tKDTaulaImportades t(parContext, parUsuari, fin);
        // Read before Retorna, which deletes the rows this list comes from.
        const QList<Document> docs = t.Documents();
        QString error;
        if (!t.Retorna(true, false, error)) {
            parError = error;
            continue;
        }
        for (const Document& d : docs)
            if (!r.contains(d))
                r.append(d);
    }
    return r;
}


}  // namespace kdvecl
