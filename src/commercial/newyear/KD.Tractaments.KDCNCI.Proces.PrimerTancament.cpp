// The first closing: the next year's company database made from this one, with the receipts still open
// and the opening balances.
#include "KD.Tractaments.KDCNCI.Proces.h"

#include "KD.Tractaments.KDCNCI.Proces.Intern.h"

using namespace KDCNCIIntern;

bool tKDCNCIProces::FerProcesPrimerTancament()
{
    fError.clear();
    // The second closing sets this member to true on the same object, so it has to be put back
    // before any row is copied.
    fModeSegon = false;
    try {
        PrimerTancament();
        return true;
    } catch (const Exception& e) {
        fError = e.message();
    } catch (const std::exception& e) {
        fError = QString::fromUtf8(e.what());
    }
    return false;
}

// Works in passes: count the rows for the progress bar, begin the new database, create each
// company table and fill it, create the tables' processes, then complete the database. An error
// after the database is begun removes it and is rethrown to the caller, which stores the text in
// fError.
void tKDCNCIProces::PrimerTancament()
{
    const QString y1 = QString::number(fExercici + 1);
    dal::Connection& origen = fContext.ConnexioEmpresa();
    if (!origen.Connected() || fExercici <= 0)
        throw Exception(QStringLiteral("No hay ninguna empresa abierta"));
    if (OnTexte)
        OnTexte(Texte(29010, "Preparando el ejercicio ") + y1);

    // Counting pass: the rows the copy will read.
    fContadorMax = 0;
    bool opcionalsAbsents = false;
    for (const tZ72DefTaula& taula : fContext.Taules) {
        if (taula.TipusBaseDades != tZ72BD_Empresa || !EsTaulaTraspassable(taula.Nom))
            continue;
        QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + taula.Nom;
        // Stock rows count only when their article exists and has a location other than the two
        // excluded here; the filter, if there is one, is added as a WHERE after this join.
        if (taula.Nom == T("KDSMA"))
            sql += QStringLiteral(" JOIN KDART ON (A_CODIGO=Y_CODIGO) AND (A_UBICACIO<>'00000') AND (A_UBICACIO<>'00 00')");
        const QString filtre = DonaFiltreTaula(taula.Nom);
        if (!filtre.isEmpty())
            sql += QStringLiteral(" WHERE ") + filtre;
        dal::Query q(origen, sql);
        if (!q.Open() || q.Eof()) {
            // Only the tables of kTaulesOpcionals may fail to be counted; a failure in another
            // table stops the closing before anything is created.
            if (kTaulesOpcionals.contains(taula.Nom)) {
                opcionalsAbsents = true;
                continue;
            }
            Falla(sql, q.LastError());
        }
        fContadorMax += q.Value(0).toLongLong();
        q.Close();
    }
    // Tells whether the year has quotation lines ('C0') dated from the chosen day on. It is worked
    // out before the new database exists and used once KDINI has been copied.
    bool pressupostos = false;
    {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE (L_CANAL='C0') AND (L_FECH_DOC>=")
                            + fContext.DonaValorConstantCamp(fRespostes.PressupostosDesDe) + u')';
        dal::Query q(origen, sql);
        if (!q.Open() || q.Eof())
            Falla(sql, q.LastError());
        pressupostos = q.Value(0).toLongLong() > 0;
        q.Close();
    }

    // The database of Y+1, made under a name that is not yet a company's.
    auto nova = std::make_unique<dal::Connection>();
    tZ72BD_Driver* driver = fContext.DonaDriver();
    // At most one of the two casts succeeds and it picks the route for beginning, completing and
    // abandoning the database. When both give null, also for a null driver, the context's general
    // creation is used.
    auto* firebird = dynamic_cast<tZ72BD_DriverFireBird*>(driver);
    auto* mysql = dynamic_cast<tZ72BD_DriverMySQL*>(driver);
    const QString disc = fContext.DiscEmpresesFireBird();
    if (firebird)
        fContext.CreaCarpeta(DonaCarpetaDadesFireBird(disc));
    const bool comencada =
        firebird ? firebird->Driver_ComencaBDEmpresa(fContext.IPServidor, fPrograma2, y1, fNumEmpresa, disc, *nova)
        : mysql  ? mysql->Driver_ComencaBDEmpresa(fContext.IPServidor, fPrograma2, y1, fNumEmpresa, disc, *nova)
                 : fContext.fCreaBDEmpresaSenseTaules(fPrograma2, y1, fNumEmpresa, *nova);
    // Thrown outside the try block below, so the clean-up does not run for a database that could
    // not be begun.
    if (!comencada) {
        const QString motiu = driver ? driver->DarrerError() : QString();
        throw Exception(Texte(29011, "No se ha podido crear la base de datos del ejercicio siguiente.")
                        + (motiu.isEmpty() ? QString() : QStringLiteral(" ") + motiu));
    }
    try {
        if (!nova->Connected() && !nova->Open())
            Falla(Texte(29011, "No se ha podido crear la base de datos del ejercicio siguiente."), nova->LastError());
        fContador = 0;
        fPorcentatge = 0;
        if (OnTexte)
            OnTexte(Texte(29012, "Copiando los datos al ejercicio ") + y1);
        for (const tZ72DefTaula& taula : fContext.Taules) {
            if (taula.TipusBaseDades != tZ72BD_Empresa)
                continue;
            // Every company table is created, including those whose rows are not carried over; the
            // test that follows only decides whether rows are copied.
            if (!fContext.CreaTaula(*nova, taula, te_edEstructura))
                Falla(QStringLiteral("CREATE TABLE ") + taula.Nom, nova->LastError());
            if (!EsTaulaTraspassable(taula.Nom) || (opcionalsAbsents && kTaulesOpcionals.contains(taula.Nom)))
                continue;
            Pas(taula.Nom);
            QString condicio = DonaFiltreTaula(taula.Nom);
            // The order is a precondition of CopiaRebuts, which reads the rows once and treats
            // neighbours as a group. All '*' rows of one party must be adjacent, and so must the
            // lines of one invoice, in line order. The 1=1 gives the ORDER BY a condition to
            // follow.
            if (taula.Nom == T("KDREC"))
                condicio = QStringLiteral("1=1 ORDER BY R_NUM_PRO,R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA");
            else if (taula.Nom == T("KDREV"))
                condicio = QStringLiteral("1=1 ORDER BY R_NUM_CLI,R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA");
            else if (taula.Nom == T("KDCRM")) {
                // Renumbered in the order of their old numbers, so that every run gives the same.
                ContadorsSucursalsCRM.fill(0);
                condicio += QStringLiteral(" ORDER BY X_NUMERO");
            }
            CopiaDadesTaula(taula, condicio, *nova, true);
            if (taula.Nom == T("KDINI"))
                ActualitzaKDININouExercici(*nova, !pressupostos);
        }
        if (OnTexte)
            OnTexte(Texte(29013, "Creando los procesos del ejercicio ") + y1);
        Pas(QStringLiteral("PROCESOS"));
        // A second pass over the tables, so the processes are created after every table exists and
        // its rows are in.
        for (const tZ72DefTaula& taula : fContext.Taules) {
            if (taula.TipusBaseDades != tZ72BD_Empresa)
                continue;
            if (!fContext.CreaTaula(*nova, taula, te_edProcessos))
                Falla(QStringLiteral("Procesos de ") + taula.Nom, nova->LastError());
        }
        Pas(QStringLiteral("FINAL"));
        const bool completa = firebird ? firebird->Driver_CompletaBDEmpresa(*nova)
                              : mysql  ? mysql->Driver_CompletaBDEmpresa(*nova)
                                       : nova->Commit();
        if (!completa)
            throw Exception(driver ? driver->DarrerError() : nova->LastError().message);
        nova->Close();
    } catch (...) {
        // Nothing of Y+1 stays behind: the next run offers the first closing again.
        const bool abandonada = firebird ? firebird->Driver_AbandonaBDEmpresa(*nova)
                                : mysql  ? mysql->Driver_AbandonaBDEmpresa(*nova)
                                         : false;
        // The general route has no abandon step, so abandonada stays false and the database is
        // closed and then deleted by name. The same happens when a driver could not abandon its
        // own.
        if (!abandonada) {
            nova->Close();
            fContext.EsborraBDEmpresa(fPrograma2, y1, fNumEmpresa);
        }
        throw;
    }
}

// ---- Receipts of the first closing ----

void tKDCNCIProces::EscriuRebut(const tZ72DefTaula& parTaula, const Fila& parFila, Lot& parLot)
{
    // Builds one value per column in definition order, leaving out the generated key just as
    // CopiaFiles does, so the values line up with the insert's V0, V1 and so on. Here i counts all
    // columns and k only those written: with the key at position 0, the next column has i=1 and
    // k=0.
    const tZ72DefinicioCamps& camps = parTaula.DefCamps;
    QVariantList valors;
    int k = 0;
    for (int i = 0; i < camps.Count(); ++i) {
        const tZ72DefinicioCamp* c = camps.Items(i);
        if (!c || c->Constraints == tcPrimaryKeyGenerator)
            continue;
        valors << TraspassaCamp(parTaula.Nom, parFila, k, *c, i >= camps.NumCampsNoExtra);
        ++k;
    }
    parLot.Afegeix(std::move(valors));
}

// Hands each run of rows to the method for its kind. Both methods move parFont past at least the
// current row, which is what lets this loop end. Opening balances are made even when receipts were
// not asked for; other rows are then only read past.
void tKDCNCIProces::CopiaRebuts(const tZ72DefTaula& parTaula, Font& parFont, Lot& parLot)
{
    while (!parFont.Eof) {
        if (parFont.Actual.S(QStringLiteral("R_SERIE")) == T("*"))
            GeneraSaldosInicials(parTaula, parFont, parLot);
        else if (fRespostes.Rebuts)
            SeleccionaRebutsPendents(parTaula, parFont, parLot);
        else {
            AvancaProgres();
            parFont.Next();
        }
    }
}

// Folds the '*' entries of one customer or supplier into an opening balance and carries the
// entries that are still open as rows of their own. It expects parFont on the first such entry and
// leaves it on the first row that does not belong.
void tKDCNCIProces::GeneraSaldosInicials(const tZ72DefTaula& parTaula, Font& parFont, Lot& parLot)
{
    const bool cobrament = parTaula.Nom == T("KDREV");
    const QString part = cobrament ? QStringLiteral("R_NUM_CLI") : QStringLiteral("R_NUM_PRO");
    const QString cobrat = cobrament ? QStringLiteral("R_IMP_COB") : QStringLiteral("R_IMP_PAG");
    const QVariant numPart = parFont.V(part);

    // The two balance rows, built from the first entry.
    const auto fila = [&](int parLinia, const QString& parIban) {
        Fila f = parFont.Actual;
        if (cobrament) {
            f.Posa(QStringLiteral("R_IMPAGADO"), QStringLiteral("N"));
            f.Posa(QStringLiteral("R_FECH_ABO"), QVariant());
            f.Posa(QStringLiteral("R_FECH_RGO"), QVariant());
        } else {
            f.Posa(QStringLiteral("R_NUM_FCO"), QString());
            f.Posa(QStringLiteral("R_FECH_FCO"), QVariant());
        }
        f.Posa(QStringLiteral("R_LINEA"), parLinia);
        f.Posa(QStringLiteral("R_IBAN_BCO"), parIban);
        f.Posa(QStringLiteral("R_SERIE"), QStringLiteral("*"));
        f.Posa(QStringLiteral("R_NUM_FAC"), 0);
        f.Posa(QStringLiteral("R_FECH_FAC"), kData0);
        f.Posa(QStringLiteral("R_REM_BCO"), QStringLiteral("0000"));
        f.Posa(QStringLiteral("R_VEN_REC"), QDate(fExercici + 1, 1, 1));
        f.Posa(QStringLiteral("R_TOT_FAC"), QVariant::fromValue(Money()));
        f.Posa(QStringLiteral("R_IMP_REC"), QVariant::fromValue(Money()));
        f.Posa(cobrat, QVariant::fromValue(Money()));
        f.Posa(QStringLiteral("R_STATUS"), 0);
        f.Posa(QStringLiteral("R_USUARIO"), fContext.LUsuari());
        return f;
    };
    QList<Fila> buffer{fila(1, QStringLiteral("Saldo Inicial")), fila(2, Texte(29029, "Saldo Inicial (a favor)"))};
    int seguent = 3;
    Money total;
    Money traspassat;
    while (!parFont.Eof && parFont.Actual.S(QStringLiteral("R_SERIE")) == T("*") && parFont.V(part) == numPart) {
        AvancaProgres();
        const Fila& f = parFont.Actual;
        const Money rec = M(f.V(QStringLiteral("R_IMP_REC")));
        const Money cob = M(f.V(cobrat));
        const QString remesa = f.S(QStringLiteral("R_REM_BCO"));
        const QVariant risc = f.V(QStringLiteral("R_FECH_RGO"));
        // An entry stays on its own unless its remittance is '00' plus two characters, it is
        // settled, or it has a collected amount and no receipt amount. A settled customer entry
        // still stays when its risk date falls in the next year or later.
        bool individual = true;
        if (remesa.size() == 4 && remesa.startsWith(T("00")))
            individual = false;
        else if (!cobrament && cob == rec)
            individual = false;
        else if (cobrament && cob == rec && !(DataPosada(risc) && AnyDe(risc) >= fExercici + 1))
            individual = false;
        else if (rec.isZero() && !cob.isZero())
            individual = false;
        // An entry with only a collected or paid amount weighs against the balance: 100 to receive
        // adds 100, while 0 with 30 collected adds -30.
        const Money import = !rec.isZero() ? rec : -cob;
        total += import;
        if (individual) {
            Fila n = f;
            n.Posa(QStringLiteral("R_LINEA"), seguent++);
            n.Posa(QStringLiteral("R_STATUS"), 0);
            buffer << n;
            traspassat += import;
        }
        parFont.Next();
    }
    if (total.isZero() && traspassat.isZero())
        return;
    // What the individual rows do not carry goes into the balance. Total 500 with 120 carried
    // gives 380 in both amounts of the first row, and the second is dropped. Total 100 with 150
    // carried gives -50: the first row stays at zero and the second gets 50 as its collected or
    // paid amount.
    const Money s = total - traspassat;
    const Money positiu = s > Money() ? s : Money();
    buffer[0].Posa(QStringLiteral("R_IMP_REC"), QVariant::fromValue(positiu));
    buffer[0].Posa(cobrat, QVariant::fromValue(positiu));
    if (s >= Money()) {
        buffer.removeAt(1);
    } else {
        buffer[1].Posa(QStringLiteral("R_IMP_REC"), QVariant::fromValue(Money()));
        buffer[1].Posa(cobrat, QVariant::fromValue(-s));
    }
    int linia = 1;
    for (Fila& f : buffer) {
        f.Posa(QStringLiteral("R_LINEA"), linia++);
        EscriuRebut(parTaula, f, parLot);
    }
}

// Reads the lines of one invoice and writes those the next year still needs: unpaid ones, unposted
// ones, returned customer receipts with their reversal, and some settled ones that are due next
// year or still at risk.
void tKDCNCIProces::SeleccionaRebutsPendents(const tZ72DefTaula& parTaula, Font& parFont, Lot& parLot)
{
    const bool cobrament = parTaula.Nom == T("KDREV");
    const QString part = cobrament ? QStringLiteral("R_NUM_CLI") : QStringLiteral("R_NUM_PRO");
    const QString cobrat = cobrament ? QStringLiteral("R_IMP_COB") : QStringLiteral("R_IMP_PAG");
    const auto clau = [&](const Fila& f) {
        return QVariantList{f.V(QStringLiteral("R_SERIE")), f.V(QStringLiteral("R_NUM_FAC")),
                            f.V(QStringLiteral("R_FECH_FAC")), f.V(part)};
    };
    const QVariantList grup = clau(parFont.Actual);
    const QDate dataTreball = fContext.DataUsuari().isValid() ? fContext.DataUsuari().date() : QDate::currentDate();
    const bool perDataDocument = fContext.ValorINI(QStringLiteral("I_CNT_FECH")).toString() == T("D");
    // A customer receipt is at risk up to and including its risk date; suppliers have no such
    // state here.
    const auto enRisc = [&](const Fila& f) {
        const QVariant r = f.V(QStringLiteral("R_FECH_RGO"));
        return cobrament && DataPosada(r) && !(dataTreball > DataDe(r));
    };
    QList<Fila> patro;
    QString remesaPatro;
    const auto mateixDocument = [&](const Fila& a, const Fila& b) {
        return a.V(QStringLiteral("R_SERIE")) == b.V(QStringLiteral("R_SERIE"))
               && a.V(QStringLiteral("R_NUM_FAC")) == b.V(QStringLiteral("R_NUM_FAC"))
               && DataDe(a.V(QStringLiteral("R_FECH_FAC"))) == DataDe(b.V(QStringLiteral("R_FECH_FAC")));
    };
    while (!parFont.Eof && clau(parFont.Actual) == grup) {
        AvancaProgres();
        // A copy, because patro keeps rows after parFont has moved on.
        const Fila f = parFont.Actual;
        bool continua = false;
        if (cobrament && patro.size() == 1) {
            const Fila& h = patro[0];
            if (mateixDocument(f, h) && f.S(QStringLiteral("R_REM_BCO")) == remesaPatro
                && Enter(f.V(QStringLiteral("R_LINEA"))) == Enter(h.V(QStringLiteral("R_LINEA"))) + 1
                && DataDe(f.V(QStringLiteral("R_FECH_ABO"))) == DataDe(h.V(QStringLiteral("R_FECH_ABO")))
                && M(f.V(QStringLiteral("R_IMP_REC"))) == M(f.V(QStringLiteral("R_IMP_COB")))
                && M(f.V(QStringLiteral("R_IMP_COB"))) == -M(h.V(QStringLiteral("R_IMP_COB")))
                && AnyDe(f.V(QStringLiteral("R_FECH_FAC"))) > fExercici - 3) {
                patro << f;
                continua = true;
            } else {
                patro.clear();
            }
        } else if (cobrament && patro.size() == 2) {
            if (mateixDocument(f, patro[0]) && f.S(QStringLiteral("R_REM_BCO")) == remesaPatro
                && M(f.V(QStringLiteral("R_IMP_COB"))).isZero()) {
                patro << f;
                for (const Fila& p : std::as_const(patro))
                    EscriuRebut(parTaula, p, parLot);
                patro.clear();
                continua = true;
            } else {
                patro.clear();
            }
        }
        if (!continua) {
            const QDate abo = DataDe(f.V(QStringLiteral("R_FECH_ABO")));
            if (M(f.V(cobrat)).isZero())
                EscriuRebut(parTaula, f, parLot);
            else if (fHiHaRebutsNoComptabilitzats && Enter(f.V(QStringLiteral("R_STATUS"))) == 1)
                EscriuRebut(parTaula, f, parLot);
            else if (cobrament && f.S(QStringLiteral("R_IMPAGADO")) == T("S")) {
                patro = {f};
                remesaPatro = f.S(QStringLiteral("R_REM_BCO"));
            } else if (AnyDe(f.V(QStringLiteral("R_FECH_FAC"))) == fExercici
                       && AnyDe(f.V(QStringLiteral("R_VEN_REC"))) == fExercici + 1
                       && (!cobrament || (abo.isValid() && abo.year() == fExercici && abo != kData1))) {
                if (perDataDocument || enRisc(f))
                    EscriuRebut(parTaula, f, parLot);
            } else if (enRisc(f)) {
                EscriuRebut(parTaula, f, parLot);
            }
        }
        parFont.Next();
    }
}
