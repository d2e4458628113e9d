#pragma once

// The quick backup of the database and settings into the program folder, run
// after the user confirmed the quick-backup question. True only when the archive
// was written; failures are reported to the user by the backup itself.
bool BackupRapido();
