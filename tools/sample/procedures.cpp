// Stored procedures of the kind support engineers run against the product
// database: lookups, mailbox figures and clean-ups. Only servers with stored
// procedures get them; names starting csp_ and sp_ are the product's own,
// usp_ ones are a site's additions.
#include "sample/zorvaparts.h"

namespace tw::sample {

namespace {

// Pairs a name with the text that follows it in a definition: the parameter list in brackets, then
// the body. The name is not repeated in that text and is given without quoting, so whoever puts
// the two together has to quote it. Both literals are read as UTF-8.
Procedure proc(const char *name, const char *definition)
{
    return {QString::fromUtf8(name), QString::fromUtf8(definition)};
}

}  // namespace

// Returns text only; nothing is run here. The bodies put identifiers in square brackets but
// otherwise use MySQL forms such as LIMIT, ROW_COUNT() and DATE_SUB, and a new procedure should
// keep to the same mix. The type numbers 3 and 1 in SP_CountDanglingReferences are literals
// because SQL text cannot see the C++ constants, so they must match the codes stored in the
// tables. That procedure looks list members up in GlobalSubscriber, not in Subscriber.
QList<Procedure> zorvaProcedures()
{
    // Some bodies depend on the order of their statements. csp_PurgeOrphanMessages counts before
    // it deletes, so a dry run reports the same figure; its two conditions must stay alike, and a
    // NULL p_DryRun deletes nothing. sp_ResetAccountLockout reads the old state before clearing
    // it. sp_SetMessageLamp must call ROW_COUNT() straight after its UPDATE. sp_GetMailboxSize
    // returns zeros and a NULL date for an unknown alias, and 1572864 bytes give 1.50.
    // csp_MessageTraffic leaves out p_To itself, so two midnights a day apart cover one day.
    // sp_NextFreeExtension counts upwards: with 4500 and 4501 taken, 4500 becomes 4502.
    return {
        proc("csp_SubscriberByExtension", R"((IN p_Extension VARCHAR(40))
BEGIN
    -- The subscriber whose primary call handler answers this extension.
    SELECT s.[Alias], s.[DisplayName], c.[DTMFAccessID], s.[SubscriberObjectID], s.[SmtpAddress]
    FROM [Subscriber] s
    JOIN [CallHandler] c ON c.[CallHandlerObjectID] = s.[CallHandlerObjectID]
    WHERE c.[DTMFAccessID] = p_Extension;
END)"),
        proc("csp_SubscriberByAlias", R"((IN p_Alias VARCHAR(64), IN p_IncludeRemote BIT)
BEGIN
    SELECT [SubscriberObjectID], [alias] AS [Alias], [displayname] AS [DisplayName], [DTMFAccessID], [IsLocal]
    FROM [GlobalSubscriber]
    WHERE [alias] LIKE CONCAT(p_Alias, '%') AND ([IsLocal] = 1 OR p_IncludeRemote = 1)
    ORDER BY [alias];
END)"),
        proc("sp_GetMailboxSize", R"((IN p_Alias VARCHAR(64), OUT p_MessageCount INT, OUT p_TotalSeconds INT,
    OUT p_SizeMB DECIMAL(10,2), OUT p_OldestMessage DATETIME)
BEGIN
    SELECT COUNT(*), COALESCE(SUM(m.[DurationSeconds]), 0),
           CAST(COALESCE(SUM(m.[SizeBytes]), 0) / 1048576.0 AS DECIMAL(10,2)), MIN(m.[ReceivedTime])
    INTO p_MessageCount, p_TotalSeconds, p_SizeMB, p_OldestMessage
    FROM [MessageHeader] m
    JOIN [Subscriber] s ON s.[SubscriberObjectID] = m.[SubscriberObjectID]
    WHERE s.[Alias] = p_Alias;
END)"),
        proc("csp_PurgeOrphanMessages", R"((IN p_OlderThan DATETIME, IN p_DryRun BIT, OUT p_Count INT)
BEGIN
    -- Messages whose owner no longer exists; NULL for p_OlderThan means any age.
    SELECT COUNT(*) INTO p_Count
    FROM [MessageHeader] m
    WHERE NOT EXISTS (SELECT 1 FROM [Subscriber] s WHERE s.[SubscriberObjectID] = m.[SubscriberObjectID])
      AND (p_OlderThan IS NULL OR m.[ReceivedTime] < p_OlderThan);
    IF p_DryRun = 0 THEN
        DELETE FROM [MessageHeader]
        WHERE NOT EXISTS (SELECT 1 FROM [Subscriber] s WHERE s.[SubscriberObjectID] = [MessageHeader].[SubscriberObjectID])
          AND (p_OlderThan IS NULL OR [ReceivedTime] < p_OlderThan);
    END IF;
END)"),
        proc("sp_ResetAccountLockout", R"((IN p_Alias VARCHAR(64), OUT p_WasLocked BIT)
BEGIN
    SELECT COALESCE(MAX(a.[LockedOut]), 0) INTO p_WasLocked
    FROM [AccountLockout] a
    JOIN [Subscriber] s ON s.[SubscriberObjectID] = a.[SubscriberObjectID]
    WHERE s.[Alias] = p_Alias;
    UPDATE [AccountLockout] SET [LockedOut] = 0, [FailedAttempts] = 0, [LockedOutTime] = NULL
    WHERE [SubscriberObjectID] IN (SELECT [SubscriberObjectID] FROM [Subscriber] WHERE [Alias] = p_Alias);
END)"),
        proc("csp_ListHolidays", R"((IN p_Year SMALLINT)
BEGIN
    SELECT sc.[DisplayName] AS [Schedule], h.[DisplayName] AS [Holiday], h.[HolidayDate], h.[Recurring]
    FROM [Holiday] h
    JOIN [Schedule] sc ON sc.[ScheduleObjectID] = h.[ScheduleObjectID]
    WHERE YEAR(h.[HolidayDate]) = p_Year OR h.[Recurring] = 1
    ORDER BY h.[HolidayDate];
END)"),
        proc("sp_SetMessageLamp", R"((IN p_Alias VARCHAR(64), IN p_LampOn TINYINT, OUT p_Updated INT)
BEGIN
    UPDATE [NotificationMWI] SET [LampOn] = CASE WHEN p_LampOn > 0 THEN 1 ELSE 0 END, [LastChange] = NOW()
    WHERE [SubscriberObjectID] IN (SELECT [SubscriberObjectID] FROM [Subscriber] WHERE [Alias] = p_Alias);
    SET p_Updated = ROW_COUNT();
END)"),
        proc("csp_MessageTraffic", R"((IN p_From DATETIME, IN p_To DATETIME, IN p_UrgentOnly BIT)
BEGIN
    SELECT CAST([ReceivedTime] AS DATE) AS [Day], COUNT(*) AS [Messages], SUM([DurationSeconds]) AS [Seconds],
           SUM([Urgent]) AS [Urgent]
    FROM [MessageHeader]
    WHERE [ReceivedTime] >= p_From AND [ReceivedTime] < p_To AND (p_UrgentOnly = 0 OR [Urgent] = 1)
    GROUP BY CAST([ReceivedTime] AS DATE)
    ORDER BY 1;
END)"),
        proc("csp_ServerSummary", R"(()
BEGIN
    SELECT 'Subscribers' AS [Item], COUNT(*) AS [Count] FROM [Subscriber]
    UNION ALL SELECT 'Call handlers', COUNT(*) FROM [CallHandler]
    UNION ALL SELECT 'Distribution lists', COUNT(*) FROM [DistributionList]
    UNION ALL SELECT 'Messages', COUNT(*) FROM [MessageHeader];
END)"),
        proc("SP_CountDanglingReferences", R"((OUT p_MenuEntries INT, OUT p_ListMembers INT)
BEGIN
    -- Menu keys and list members that point at call handlers or subscribers that are gone.
    SELECT COUNT(*) INTO p_MenuEntries FROM [MenuEntry] e
    WHERE e.[TargetHandlerObjectIDType] = 3
      AND NOT EXISTS (SELECT 1 FROM [CallHandler] c WHERE c.[CallHandlerObjectID] = e.[TargetHandlerObjectID]);
    SELECT COUNT(*) INTO p_ListMembers FROM [SystemDListMember] m
    WHERE m.[MemberObjectIDType] = 1
      AND NOT EXISTS (SELECT 1 FROM [GlobalSubscriber] g WHERE g.[SubscriberObjectID] = m.[MemberObjectID]);
END)"),
        proc("sp_NextFreeExtension", R"((INOUT p_Extension VARCHAR(40))
BEGIN
    DECLARE n INT DEFAULT CAST(p_Extension AS SIGNED);
    WHILE EXISTS (SELECT 1 FROM [DTMFAccessID] WHERE [DTMFAccessID] = CAST(n AS CHAR)) DO
        SET n = n + 1;
    END WHILE;
    SET p_Extension = CAST(n AS CHAR);
END)"),
        // Named the way a support desk names its reports, characters that
        // need quoting included.
        proc("csp_Support's Report [Large Mailboxes]; Top--N", R"((IN p_MinSizeKB INT, IN p_Top SMALLINT)
BEGIN
    DECLARE n INT DEFAULT COALESCE(p_Top, 10);
    -- The largest mailboxes first, for a call about disk space.
    SELECT s.[Alias], s.[DisplayName], s.[MailboxSizeKB]
    FROM [Subscriber] s
    WHERE s.[MailboxSizeKB] >= COALESCE(p_MinSizeKB, 0)
    ORDER BY s.[MailboxSizeKB] DESC
    LIMIT n;
END)"),
        proc("usp_ArchiveHeardMessages", R"((IN p_KeepDays SMALLINT, OUT p_Archived INT)
BEGIN
    SELECT COUNT(*) INTO p_Archived FROM [MessageHeader]
    WHERE [Heard] = 1 AND [ReceivedTime] < DATE_SUB(NOW(), INTERVAL p_KeepDays DAY);
END)"),
        proc("usp_DirectoryStatistics", R"(()
BEGIN
    SELECT [IsLocal], COUNT(*) AS [Entries] FROM [GlobalSubscriber] GROUP BY [IsLocal];
END)"),
    };
}

// These procedures go into the Database that pellmarDatabase builds. sp_SubscriberCount names
// tbl_Subscriber and its LocationObjectID column in plain text, so renaming either there means
// changing it here too.
QList<Procedure> pellmarProcedures()
{
    // csp_SchemaVersion reads no table; its two numbers are constants to be changed by hand. In
    // sp_SubscriberCount a NULL location means all of them: with the sample rows that gives 60,
    // against 51 for the first location, 9 for the second and 0 for the third.
    return {
        proc("csp_SchemaVersion", R"((OUT p_Major SMALLINT, OUT p_Minor SMALLINT)
BEGIN
    SET p_Major = 5;
    SET p_Minor = 0;
END)"),
        proc("sp_SubscriberCount", R"((IN p_LocationObjectID VARCHAR(36), OUT p_Count INT)
BEGIN
    SELECT COUNT(*) INTO p_Count FROM [tbl_Subscriber]
    WHERE p_LocationObjectID IS NULL OR [LocationObjectID] = p_LocationObjectID;
END)"),
    };
}

}  // namespace tw::sample
