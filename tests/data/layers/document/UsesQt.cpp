#include <QUndoStack>
