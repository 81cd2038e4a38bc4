#pragma once
// The fields of any one text of a rich-text document (its body, a header or a footer), in text order,
// and the text of one of them replaced.
#include "Z72.EditorRTF.Document.h"

class QTextDocument;

QList<tZ72CampRTF> CampsTextRTF(const QTextDocument* parText);
// False when the text holds no field of that id. An empty text leaves one blank.
bool PosaTextCampTextRTF(QTextDocument* parText, int parId, const QString& parNouText);
