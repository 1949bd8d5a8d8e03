INSERT INTO DefaultCriteria (DefaultCriteriaId, Criteria, Weight, SubCriteria) VALUES (1, 'تجربه', 15, 'سابقه مدیریت');
INSERT INTO DefaultCandidates (CandidateId, Name) VALUES (1, 'نامزد یکم');
