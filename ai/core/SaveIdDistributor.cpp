/*
 * Keeps one static counter from which new ids are taken by pre-increment.
 */
#include "ai/core/SaveIdDistributor.h"

namespace ft
{
int SaveIdDistributor::currentId = 0;

int SaveIdDistributor::GetId(int id)
{
    if (id != -1)
        return id;
    return ++currentId;
}

void SaveIdDistributor::SetId(int id)
{
    // After SetId(7) the next new id is 8; a later SetId(3) changes nothing.
    if (id > currentId)
        currentId = id;
}

int SaveIdDistributor::CurrentId() { return currentId; }

void SaveIdDistributor::Reset() { currentId = 0; }
} // namespace ft
