#include "Z72.FinestresDef.LlistatsProgramables.h"

namespace {

bool CaracterIdentificador(QChar c)
{
    const QChar u = c.toUpper();
    return u == u'.' || u == u'_' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z');
}

bool EsMarcador(const QString& t, int i)
{
    const QChar c = t.at(i);
    return c == u'?' || c == u'#' || (c == u'!' && i + 1 < t.size() && t.at(i + 1) == u'?');
}

QString Resposta(const tZ72Opcions& parRespostes, int r)
{
    const QString nom = QStringLiteral("_PREGUSU%1_").arg(r);
    if (!parRespostes.ExisteixOpcio(nom))
        return QString();
    return parRespostes.fBuscaValorOpcio(nom).toString();
}

bool Resposta(const tZ72Opcions& parRespostes, int r, QVariant& parValor)
{
    const QString nom = QStringLiteral("_PREGUSU%1_").arg(r);
    if (!parRespostes.ExisteixOpcio(nom))
        return false;
    parValor = parRespostes.fBuscaValorOpcio(nom);
    if (!parValor.isValid() || parValor.isNull())
        return false;
    return !parValor.toString().isEmpty();
}

QString NetejaConsulta(QString s)
{
    s = s.toLower();
    s.replace(u'\r', u' ').replace(u'\n', u' ');
    s.replace(QLatin1String("  "), QLatin1String(" "));
    s.replace(QLatin1String("   "), QLatin1String(" "));
    s.replace(QLatin1String("( "), QLatin1String("("));
    s.replace(QLatin1String(" )"), QLatin1String(")"));
    s.replace(QLatin1String(" ,"), QLatin1String(","));
    s.replace(QLatin1String(", "), QLatin1String(","));
    return s;
}

QString PrimeraParaula(const QString& s, int desDe)
{
    int fi = int(s.indexOf(u' ', desDe));
    if (fi < 0)
        fi = int(s.size());
    return s.mid(desDe, fi - desDe);
}

QString NomTaula(QString paraula)
{
    paraula = paraula.toUpper();
    paraula.remove(u' ');
    paraula.replace(u',', u'$');
    return paraula;
}

}  // namespace

const tZ72DefTaula* BuscaTaulaContext(const tZ72DefTaules* parTaules, const QString& parNom)
{
    if (parTaules == nullptr || parNom.isEmpty())
        return nullptr;
    for (const tZ72DefTaula& t : *parTaules)
        if (t.Nom.compare(parNom, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

bool CampConegut(const tZ72DefTaules* parTaules, const QString& parTaula, const QString& parCamp)
{
    const tZ72DefTaula* t = BuscaTaulaContext(parTaules, parTaula);
    return t != nullptr && !parCamp.isEmpty() && t->DefCamps.IndexOf(parCamp) >= 0;
}

bool BuscaPreguntaCondicions(const tZ72DefTaules* parTaules, const QString& parCondicions, int parNumPregunta,
                             tZ72PreguntaCondicions& parPregunta)
{
    parPregunta = tZ72PreguntaCondicions();
    int comptador = 0;
    int p = -1;
    for (int i = 0; i < parCondicions.size(); ++i) {
        if (!EsMarcador(parCondicions, i))
            continue;
        if (++comptador == parNumPregunta) {
            p = i;
            break;
        }
    }
    if (p < 0)
        return false;
    const QString& t = parCondicions;
    const QChar seguent = p + 1 < t.size() ? t.at(p + 1) : QChar();
    parPregunta.PosFi = p;
    if (t.at(p) == u'?' && seguent == u'!') {
        parPregunta.Tipus = tZ72PROGtp_NumeroEtiquetes;
        parPregunta.PosIni = p;
        parPregunta.PosFi = p + 1;
        return true;
    }
    if (t.at(p) == u'!') {
        parPregunta.Tipus = tZ72PROGtp_NumeroCopies;
        parPregunta.PosIni = p;
        parPregunta.PosFi = p + 1;
        return true;
    }
    if (t.at(p) == u'?' && seguent == u'?') {
        parPregunta.Tipus = tZ72PROGtp_DesdeHasta;
        parPregunta.PosFi = p + 1;
    } else if (t.at(p) == u'?') {
        parPregunta.Tipus = tZ72PROGtp_Igual;
    } else {
        parPregunta.Tipus = tZ72PROGtp_PreguntaUsuari;
    }
    int inici = p;
    while (inici > 0 && CaracterIdentificador(t.at(inici - 1)))
        --inici;
    parPregunta.PosIni = inici;
    const QString identificador = t.mid(inici, p - inici).toUpper();
    parPregunta.Camp = identificador;
    if (parPregunta.Tipus != tZ72PROGtp_PreguntaUsuari) {
        const int punt = int(identificador.indexOf(u'.'));
        if (punt >= 0) {
            parPregunta.Taula = identificador.left(punt);
            parPregunta.Camp = identificador.mid(punt + 1);
        } else if (!identificador.isEmpty() && parTaules != nullptr) {
            for (const tZ72DefTaula& taula : *parTaules) {
                if (taula.Nom.mid(2, 3).compare(QLatin1String("ACU"), Qt::CaseInsensitive) == 0)
                    continue;
                if (taula.DefCamps.IndexOf(identificador) >= 0) {
                    parPregunta.Taula = taula.Nom.toUpper();
                    break;
                }
            }
        }
        if (parPregunta.Tipus == tZ72PROGtp_DesdeHasta && identificador.isEmpty())
            parPregunta.Tipus = tZ72PROGtp_FilaColumnaInicialEtiquetes;
    }
    return true;
}

tZ72FiltreProgramable ConstrueixFiltreProgramable(const tZ72DefTaules* parTaules, const QString& parCondicions,
                                                  const tZ72Opcions& parRespostes)
{
    tZ72FiltreProgramable f;
    QString text = parCondicions;
    int r = 1;
    tZ72PreguntaCondicions q;
    // Each replacement takes its markers away, so the first question left is always the next one.
    while (BuscaPreguntaCondicions(parTaules, text, 1, q)) {
        QString substitut;
        QVariant valor;
        switch (q.Tipus) {
        // A field the tables do not have gets no question in the dialog, so it takes no answer number
        // here either: the answers after it keep the names the dialog gave them.
        case tZ72PROGtp_Igual:
            if (!CampConegut(parTaules, q.Taula, q.Camp)) {
                substitut = QStringLiteral("(1=1)");
                break;
            }
            if (Resposta(parRespostes, r, valor))
                substitut = QStringLiteral("(") + q.Camp +
                            (valor.typeId() == QMetaType::QString ? QStringLiteral(" LIKE ") : QStringLiteral("=")) +
                            QStringLiteral("[_PREGUSU%1_])").arg(r);
            else
                substitut = QStringLiteral("(1=1)");
            r += 1;
            break;
        case tZ72PROGtp_DesdeHasta: {
            if (!CampConegut(parTaules, q.Taula, q.Camp)) {
                substitut = QStringLiteral("(1=1)");
                break;
            }
            QStringList parts;
            if (Resposta(parRespostes, r, valor))
                parts << QStringLiteral("(") + q.Camp + QStringLiteral(">=[_PREGUSU%1_])").arg(r);
            if (Resposta(parRespostes, r + 1, valor))
                parts << QStringLiteral("(") + q.Camp + QStringLiteral("<=[_PREGUSU%1_])").arg(r + 1);
            substitut = QStringLiteral("(") + (parts.isEmpty() ? QStringLiteral("1=1") : parts.join(QLatin1String(" AND "))) +
                        QStringLiteral(")");
            r += 2;
            break;
        }
        case tZ72PROGtp_FilaColumnaInicialEtiquetes: {
            const int fila = Resposta(parRespostes, r).trimmed().toInt();
            const int columna = Resposta(parRespostes, r + 1).trimmed().toInt();
            if (fila > 1)
                f.Opcions.fPosaValorOpcio(QStringLiteral("Etiquetas_Primera_Fila"), fila);
            if (columna > 1)
                f.Opcions.fPosaValorOpcio(QStringLiteral("Etiquetas_Primera_Columna"), columna);
            substitut = QStringLiteral(" (1=1) ");
            r += 2;
            break;
        }
        case tZ72PROGtp_NumeroEtiquetes:
            f.NumeroEtiquetes = Resposta(parRespostes, r).trimmed().toInt();
            substitut = QStringLiteral(" (1=1) ");
            r += 1;
            break;
        case tZ72PROGtp_NumeroCopies:
            f.NumeroCopies = Resposta(parRespostes, r).trimmed().toInt();
            substitut = QStringLiteral(" (1=1) ");
            r += 1;
            break;
        case tZ72PROGtp_PreguntaUsuari:
            // A name the report reads as SQL never takes a typed answer.
            if (!NomPreguntaUsuariProhibit(q.Camp) && !q.Camp.isEmpty())
                f.Opcions.fPosaValorOpcio(q.Camp.toUpper(), Resposta(parRespostes, r));
            substitut = QStringLiteral(" (1=1) ");
            r += 1;
            break;
        }
        text.replace(q.PosIni, q.PosFi - q.PosIni + 1, substitut);
    }
    f.Expressio = text.isEmpty() ? QStringLiteral("(1=1)") : QStringLiteral("(") + text + QStringLiteral(")");
    return f;
}

bool NomPreguntaUsuariProhibit(const QString& parNom)
{
    const QString n = parNom.trimmed().toUpper();
    return n == QLatin1String("SQL") || n.startsWith(QLatin1String("EXPRESION_")) || n.startsWith(QLatin1String("_PREGUSU"));
}

QString PrimeraPreguntaUsuariProhibida(const QString& parCondicions)
{
    tZ72PreguntaCondicions q;
    for (int n = 1; BuscaPreguntaCondicions(nullptr, parCondicions, n, q); ++n)
        if (q.Tipus == tZ72PROGtp_PreguntaUsuari && NomPreguntaUsuariProhibit(q.Camp))
            return q.Camp;
    return QString();
}

QString DonaTaulesConsulta(const QString& parSQL)
{
    const QString s = NetejaConsulta(parSQL);
    const QLatin1String from("from ");
    int p = int(s.indexOf(from));
    // "from" of a substring clause: followed by a digit.
    while (p >= 0 && p + 5 < s.size() && s.at(p + 5).isDigit())
        p = int(s.indexOf(from, p + 5));
    if (p < 0)
        return QString();
    QStringList taules{NomTaula(PrimeraParaula(s, p + 5))};
    const QLatin1String join("join ");
    for (int j = int(s.indexOf(join)); j >= 0; j = int(s.indexOf(join, j + 5)))
        taules << NomTaula(PrimeraParaula(s, j + 5));
    QString r = taules.join(u'$');
    if (r.contains(QLatin1String("SELECT"))) {
        const int marcador = int(s.indexOf(QLatin1String("[expresion_preguntas]")));
        const int ultim = marcador < 0 ? -1 : int(s.lastIndexOf(from, marcador));
        r = ultim < 0 ? QString() : NomTaula(PrimeraParaula(s, ultim + 5));
    }
    return r;
}
