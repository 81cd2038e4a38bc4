#pragma once
// The agenda's task list ("KDCRLT01"): the tasks of one addressee kind over a range of start dates,
// optionally of one addressee, one task kind and one status, under the caller's grid filter.
#include "KD.Informes.Contactes.Funcions.h"
#include "Z72.Util.Opcions.h"

#include <QVariantMap>

class tLLComponent;
class tZ72DadesDeThread;

class tKDCRLT_B {
public:
    // The whole condition over KDCRM, read from the answers. Every value (kind, number, dates, task
    // and status letters, the filter's literals) is a parameter; the filter is one expression over
    // KDCRM read by the grid-filter grammar.
    struct tCondicio {
        QString Tipus;
        tKDDestinatariCRM Destinatari;
        QString SQL;
        QVariantMap Parametres;
    };
    // False with a message for the user when an answer cannot be used: an unknown addressee kind, a
    // number that is no number, a missing or unreadable date, an end before the start, a filter the
    // grammar refuses.
    static bool Condicio(tZ72DadesDeThread* parThread, const tZ72Opcions& parRespostes, tCondicio& parCondicio,
                         QString* parMissatge = nullptr);
    // Before the report runs: the condition and the columns of the addressee kind as the document's
    // options, its parameters, DESTINATARIO_TIPO and the report functions. False (nothing printed)
    // when the answers cannot be used; true and nothing done for a component that is not a report.
    static bool Previ(tLLComponent& parComponent);
    static QString NomFormat() { return QStringLiteral("KDCRLT01"); }
    // The name of the number answer of an addressee kind.
    static QString NomRespostaNumero(const QString& parTipus);
};
